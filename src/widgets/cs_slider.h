#pragma once

#include <QList>
#include <QSlider>
#include <QStringList>

class QStyle;
class QStyleOptionSlider;
class QTimer;

// Band slider of the graphic equaliser. A press never moves the handle; a
// drag moves it by the distance the pointer travels, wherever the press
// landed; a press held still for 700 ms makes it ignore the pointer until
// release. Every change by mouse, key or wheel is also announced through
// sliderMoved.
//
// It is drawn in Qt's Fusion style on every platform, so its geometry does
// not change with the desktop.
class CS_Slider : public QSlider
{
    Q_OBJECT

public:
    static constexpr int LongPressMs = 700;

    explicit CS_Slider(QWidget *parent = nullptr);

    // The style every band slider is drawn with.
    static QStyle *fusionStyle();

    // The value a handle whose leading edge is at widget coordinate pos
    // stands for, within the range.
    int valueAtPixel(int pos) const;
    // Offset from the groove's start of the handle's leading edge at value.
    int pixelOfValue(const QStyleOptionSlider &option, int value) const;
    QString valueText(int value) const;

protected slots:
    void onTimerLPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Decorations and the long-press target; the band sliders keep these
    // values, so none of them shows and a long press never jumps there.
    QTimer *pressTimer;
    int pressX = 0, pressY = 0;
    bool held = false;
    QList<int> tickValues;
    QStringList tickLabels;
    int snapValue = 190;
    bool showValueText = false;
    int grabOffset = 0;
    bool showActiveGroove = false;

private:
    struct Axis
    {
        int start = 0;  // groove start along the axis
        int span = 0;   // room for the handle's leading edge
    };
    Axis axisOf(const QStyleOptionSlider &option) const;
    int along(const QPoint &p) const { return orientation() == Qt::Vertical ? p.y() : p.x(); }
    void announce() { emit sliderMoved(sliderPosition()); }
};
