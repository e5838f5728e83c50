#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <QWidget>

// A vertical dB scale with one coloured marker per input at that input's
// noise-gate level.
class Gate_View : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MarkerCount = 31;
    static constexpr int MarkerRadius = 6;
    static constexpr int LabelWidth = 30;
    static constexpr int LabelHeight = 10;

    struct Scale
    {
        int top = 0;          // dB at the top end
        int bottom = -100;    // dB at the bottom end
        int step = 10;        // dB per tick
        int labelEvery = 1;   // every n-th tick carries its number
    };
    struct Marker
    {
        QColor colour;
        float value = 0;      // dB
        bool valid = false;
    };

    // Everything the paint draws, in widget pixels.
    struct Layout
    {
        struct Tick
        {
            QLineF line;
            bool labelled = false;
            QRectF labelBox;
            QString label;
        };
        struct Axis
        {
            QLineF line;
            double width = 0;
        };
        struct Dot
        {
            QPointF centre;
            QColor colour;
        };
        int tickCount = 0;
        QVector<Tick> ticks;
        QVector<Axis> axes;
        QVector<Dot> markers;
    };
    // Markers are drawn in index order up to the first one not in use.
    static Layout layout(QSizeF size, const Scale &scale, const QVector<Marker> &markers);

    explicit Gate_View(QWidget *parent = nullptr);

    // The ends of the scale; takes effect at the next redraw.
    void setRange(int top, int bottom);
    // dB per tick and which ticks are numbered; takes effect at the next redraw.
    void setStep(int step, int labelEvery);
    // Puts marker `index` (0..30) in use at value dB in its colour.
    void setPoint(unsigned index, float value, QColor colour);
    // Moves marker `index` (0..30) and repaints at once.
    void setValue(unsigned index, float value);
    // Takes marker `index` out of use (a channel the device lacks).
    void clearPoint(unsigned index);

    Marker marker(unsigned index) const;
    const Layout &currentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QSizeF m_size;
    Scale m_scale;
    QVector<Marker> m_markers;
    Layout m_layout;
};
