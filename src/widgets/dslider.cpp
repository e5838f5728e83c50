#include "dslider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <cmath>

namespace {

// A gain fader (0..92) lands on its top, a delay fader (0..6800) on 12.0 ms.
constexpr int kDoubleClickPosition = 120;

constexpr int kTickSteps = 8;
constexpr int kTickMargin = 10;

// The dominant axis of the wheel turn, as the old single-delta events gave it.
int wheelDelta(const QPoint &angle)
{
    return std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
}

} // namespace

DSlider::DSlider(QWidget *parent)
    : QSlider(parent)
{
}

QVector<qreal> DSlider::tickRows(int height)
{
    // Eight steps between the margins, each marked at its ends and middle.
    const qreal half = qreal(height - 2 * kTickMargin) / kTickSteps / 2;
    QVector<qreal> rows;
    for (int k = 0; k <= 2 * kTickSteps; ++k)
        rows.append(kTickMargin + k * half);
    return rows;
}

void DSlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    setSliderPosition(kDoubleClickPosition);
}

void DSlider::wheelEvent(QWheelEvent *event)
{
    // One step per event, however far the wheel turned.
    setValue(wheelDelta(event->angleDelta()) > 0 ? value() + 1 : value() - 1);
}

void DSlider::paintEvent(QPaintEvent *event)
{
    if (tickPosition() == QSlider::TicksBothSides) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(100, 100, 100), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        // Each mark goes through the middle of one logical pixel row, and that
        // row starts on a device pixel: sharp at any ratio. The square caps
        // take in the end pixels.
        const qreal ratio = devicePixelRatioF();
        const qreal leftEnd = groove.left() - 3 + 0.5;
        const qreal rightStart = groove.right() + 4 + 0.5;
        const qreal rightEnd = width() - 1 + 0.5;
        for (qreal row : tickRows(height())) {
            const qreal y = std::floor(row * ratio) / ratio + 0.5;
            painter.drawLine(QPointF(1.5, y), QPointF(leftEnd, y));
            painter.drawLine(QPointF(rightStart, y), QPointF(rightEnd, y));
        }
    }
    QSlider::paintEvent(event);
}
