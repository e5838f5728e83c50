#include "switchbutton.h"

#include <QPainter>
#include <QPainterPath>

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
{
}

void SwitchButton::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    update();
}

void SwitchButton::setBgColor(const QColor &off, const QColor &on)
{
    bgColorOff = off;
    bgColorOn = on;
    update();
}

void SwitchButton::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    checked = !checked;
    update();
    emit checkedChanged(checked);
}

void SwitchButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QRectF track = rect();
    const qreal radius = track.height() / 2.0;
    painter.setBrush(checked ? bgColorOn : bgColorOff);
    painter.drawRoundedRect(track, radius, radius);

    const qreal space = 2.0;
    const qreal diameter = track.height() - 2 * space;
    const qreal x = checked ? track.width() - track.height() + space : space;
    painter.setBrush(checked ? sliderColorOn : sliderColorOff);
    painter.drawEllipse(QRectF(x, space, diameter, diameter));
}
