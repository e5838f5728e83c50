#pragma once

#include <QColor>
#include <QRectF>
#include <QVector>
#include <QWidget>

// Level meter: separate segments light from the bottom up in three colour
// zones over a dim copy of all of them, drawn as a wedge that widens
// towards the top.
class DLevelBar : public QWidget
{
    Q_OBJECT

public:
    explicit DLevelBar(QWidget *parent = nullptr);

    int value() const { return m_value; }

    void setColors(QColor top, QColor middle, QColor bottom, int alpha);
    void setZones(int bottom, int middle, int top);
    void setSegmentThickness(int px);
    void setSegmentGap(int px);

public slots:
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Segment
    {
        QRectF rect;
        QColor colour;
    };

    // The one place that turns segment positions into pixels: position k
    // (1 at the bottom) of a wedge whose widest segment would be number `divisor`.
    int segmentTop(int k) const;
    QRectF segmentRect(int k, int divisor) const;
    bool drawable(int k) const;
    // 1 + the number of positions above the bottom one whose top stays at or
    // above `limit` pixels from the top edge.
    int wedgeDivisor(int limit) const;
    // How the value range spreads over the segments: segments 1..greens take
    // the bottom colour, up to yellows the middle one, the rest the top one.
    struct Spread
    {
        int segments = 0;
        double perSegment = 0;
        int greens = 0;
        int yellows = 0;
    };
    Spread spread() const;
    int litCount(const Spread &s) const;
    void drawBackground();
    void drawBar();

    int m_value = 0;
    int m_maximum = 100;
    int m_minimum = 0;
    int m_gap = 1;
    int m_thickness = 2;
    int m_dimAlpha = 100;
    QColor m_topColour;
    QColor m_middleColour;
    QColor m_bottomColour{0, 0, 100};
    int m_topZone = 0;
    int m_middleZone = 0;
    int m_bottomZone = 0;
    // What paintEvent draws; empty until the first resize.
    QSize m_size;
    QVector<Segment> m_background;
    QVector<Segment> m_lit;
};
