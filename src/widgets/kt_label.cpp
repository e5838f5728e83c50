/*
 * Paints a stored caption turned by a quarter, in place of QLabel's own painting.
 */
#include "kt_label.h"

#include <QPainter>

KT_Label::KT_Label(QWidget *parent)
    : QLabel(parent)
{
}

void KT_Label::setCaption(const QString &text)
{
    caption = text;
    update();
}

void KT_Label::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.rotate(90);
    // After the clockwise turn x runs down and y runs left, so the text starts 10 pixels down and
    // 1 pixel in.
    painter.drawText(QPointF(10, -1), caption);
}
