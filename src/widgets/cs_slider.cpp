/*
 * Turns pointer, key and wheel input into slider values, dragging the handle by its distance from
 * the pointer. A press records its position and that distance and starts the timer. A move to
 * another pixel stops the timer and sets the value; if the timer fires first, held blocks moves
 * until the next press and the value may jump to a stop. Picking, conversion and painting all take
 * the groove and handle rectangles from the same style, so what is drawn and what is picked agree.
 */
#include "cs_slider.h"

#include "uilog.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// Positions can be fractional on scaled screens. Press, move and release share this rounding, so
// "same pixel" can be tested with ==.
QPoint roundedPos(const QMouseEvent *event)
{
    const QPointF p = event->localPos();
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

QString signedText(const char *sign, double magnitude)
{
    return QLatin1String(sign) + QString::number(magnitude, 'f', 1);
}

} // namespace

CS_Slider::CS_Slider(QWidget *parent)
    : QSlider(parent)
    , pressTimer(new QTimer(this))
{
    setStyle(fusionStyle());
    pressTimer->setSingleShot(true);
    connect(pressTimer, &QTimer::timeout, this, &CS_Slider::onTimerLPress);
}

QStyle *CS_Slider::fusionStyle()
{
    // One instance for every slider, gone with the application.
    static QPointer<QStyle> style;
    // The QPointer turns null when the application deletes its child, so a slider made under a
    // later QApplication gets a fresh style. setStyle() takes no ownership, hence the parent.
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

// QRect::bottom() is top + height - 1, so the + 1 makes span the groove length minus the handle
// length: 200 and 20 pixels leave 180.
CS_Slider::Axis CS_Slider::axisOf(const QStyleOptionSlider &option) const
{
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    Axis a;
    if (orientation() == Qt::Vertical) {
        a.start = groove.top();
        a.span = groove.bottom() - handle.height() + 1 - groove.top();
    } else {
        a.start = groove.left();
        a.span = groove.right() - handle.width() + 1 - groove.left();
    }
    return a;
}

int CS_Slider::valueAtPixel(int pos) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const Axis a = axisOf(option);
    // Qt clamps here: a position before the start or past the span gives an end of the range, so
    // drags beyond the groove need no check.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos - a.start, a.span, option.upsideDown);
}

int CS_Slider::pixelOfValue(const QStyleOptionSlider &option, int value) const
{
    const Axis a = axisOf(option);
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, a.span, option.upsideDown);
}

// The maximum alone selects the scale; one other than 250 or 240 gives an empty text. The 250
// scale is piecewise linear: 34 gives -52.0, 35 gives -50.0, 135 gives -10.0, 160 gives -5.0, 215
// gives +5.0 and 250 gives +10.0.
QString CS_Slider::valueText(int value) const
{
    if (maximum() == 250) {
        if (value <= 0)
            return QStringLiteral("-∞");
        if (value <= 34)
            return signedText("-", (60 - value) * 2.0);
        if (value <= 134)
            return signedText("-", (160 - value) * 0.4);
        // The first term is zero or negative here, so the magnitude shrinks from 10: 159 gives -24
        // * 5 / 25 + 10 = 5.2.
        if (value <= 159)
            return signedText("-", (135 - value) * 5.0 / 25 + 10);
        if (value <= 189)
            return signedText("-", (160 - value) * 5.0 / 30 + 5);
        if (value == 190)
            return QStringLiteral("0dB");
        if (value <= 214)
            return signedText("+", (value - 190) * 5.0 / 25);
        return signedText("+", (value - 215) * 5.0 / 35 + 5);
    }
    if (maximum() == 240) {
        // Tenths counted from the middle: 0 gives -12.0 and 240 gives +12.0.
        if (value < 120)
            return signedText("-", (120 - value) / 10.0);
        if (value == 120)
            return QString::number(0.0, 'f', 1);
        return signedText("+", (value - 120) / 10.0);
    }
    return QString();
}

void CS_Slider::mousePressEvent(QMouseEvent *event)
{
    // The standard press would move the handle or page-step: not here.
    held = false;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint pos = roundedPos(event);
    pressX = pos.x();
    pressY = pos.y();
    if (orientation() == Qt::Vertical) {
        // Also holds for a press beside the handle: with its top at 100 and a press at 150 the
        // offset is 50, so moving to 155 asks for a top at 105.
        grabOffset = pressY - handle.top();
        KT_CLOG(lcUi) << "TWO" << grabOffset;
    } else {
        grabOffset = pressX - handle.left();
        KT_CLOG(lcUi) << "ONE" << grabOffset << pressX << handle.left();
    }
    // The base handler is not called, so the signal has to be emitted here.
    emit sliderPressed();
    pressTimer->start(LongPressMs);
}

void CS_Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (held)
        return;
    const QPoint pos = roundedPos(event);
    if (pos == QPoint(pressX, pressY))
        return;
    // This also tells mouseReleaseEvent that a drag took place, even one that ends back on the
    // pressed pixel.
    pressTimer->stop();
    const int v = valueAtPixel(along(pos) - grabOffset);
    if (v != value()) {
        setValue(v);
        emit sliderMoved(v);
    }
}

void CS_Slider::mouseReleaseEvent(QMouseEvent *event)
{
    // A short click without movement announces the value it leaves alone.
    if (!held && roundedPos(event) == QPoint(pressX, pressY) && pressTimer->isActive()) {
        // Setting the current value again emits nothing, so sliderMoved is what carries the
        // announcement.
        setValue(value());
        emit sliderMoved(value());
    }
    pressTimer->stop();
    QSlider::mouseReleaseEvent(event);
}

void CS_Slider::onTimerLPress()
{
    // Set before the checks below, so a long press blocks dragging even when there is no stop to
    // jump to.
    held = true;
    KT_CLOG(lcUi) << "TIME" << minimum() << maximum() << snapValue;
    if (snapValue == -1) {
        pressTimer->stop();
        return;
    }
    if (snapValue < minimum() || snapValue > maximum())
        return;
    // Minimum, snapValue and maximum are the stops; the jump goes from the current value towards v
    // and on to the next stop. With a range of 0 to 250 and snapValue 190, a press at 150 leads
    // from 100 to 190 but from 200 to 0, and a press at 220 leads from 100 to 250.
    const int v = valueAtPixel(orientation() == Qt::Vertical ? pressY : pressX);
    const int c = value();
    int target = 0;
    if (v > snapValue)
        target = c < v ? maximum() : snapValue;
    else if (v == snapValue)
        target = c < v ? maximum() : minimum();
    else
        target = c < v ? snapValue : minimum();
    setValue(target);
    emit sliderMoved(target);
}

void CS_Slider::wheelEvent(QWheelEvent *event)
{
    QSlider::wheelEvent(event);
    announce();
    // Keeps a parent from scrolling when the slider is already at its end.
    event->accept();
}

void CS_Slider::keyPressEvent(QKeyEvent *event)
{
    QSlider::keyPressEvent(event);
    announce();
}

void CS_Slider::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    announce();
}

void CS_Slider::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Leaving out the tick mark control keeps the style from drawing ticks of its own.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);

    // Under the slider, so groove and handle cover them.
    if (tickPosition() == QSlider::TicksBothSides && orientation() == Qt::Vertical && !tickValues.isEmpty()) {
        painter.setPen(Qt::white);
        for (int i = 0; i < tickValues.size(); ++i) {
            // Half the handle's height moves the line from the leading edge to the handle's
            // middle.
            const int y = pixelOfValue(option, tickValues[i]) + handle.height() / 2;
            painter.drawLine(0, y, width(), y);
            painter.drawText(QPointF(0, y - 2), tickLabels.value(i));
        }
    }

    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    if (showActiveGroove) {
        const int p = pixelOfValue(option, snapValue);
        const bool vertical = orientation() == Qt::Vertical;
        const int lead = vertical ? handle.top() : handle.left();
        if (lead != p) {
            const int extent = vertical ? handle.height() : handle.width();
            // The bar runs between the handle and the place it would take at snapValue. With a
            // handle 20 high at 40 and p at 100 it spans 59 to 119; with the two swapped, 40 to
            // 100.
            const int from = p < lead ? p : (vertical ? handle.bottom() : handle.right());
            const int to = p < lead ? lead : p + extent - 1;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 255, 0));
            if (vertical) {
                const qreal left = groove.center().x() - (groove.width() - 5) / 2.0;
                painter.drawRect(QRectF(left, from, groove.width() - 4, to - from));
            } else {
                const qreal top = groove.center().y() - (groove.height() - 5) / 2.0;
                painter.drawRect(QRectF(from, top, to - from, groove.height() - 4));
            }
        }
    }

    if (showValueText) {
        // Centred on the handle, across the whole width of the slider.
        painter.setFont(font());
        painter.setPen(Qt::white);
        const QRect box = orientation() == Qt::Vertical ? QRect(0, handle.top(), width(), handle.height())
                                                         : QRect(handle.left(), 0, handle.width(), height());
        painter.drawText(box, Qt::AlignCenter, valueText(value()));
    }
}
