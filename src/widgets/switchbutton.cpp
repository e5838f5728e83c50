/*
 * Keeps a state, checked, and a slider offset, startX, that a timer moves towards endX. startSlide
 * sets the target and step, then updateValue moves one step per tick and stops the timer on
 * arrival. targetOffset works out the resting place from state, style and size, so a resize can
 * put the slider there directly. Painting takes its colours from the state, so they change at once
 * while the slider is still on its way.
 */
#include "switchbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
    , timer(new QTimer(this))
{
    timer->setInterval(5);
    connect(timer, &QTimer::timeout, this, &SwitchButton::updateValue);
    setFont(QFont(QStringLiteral("Microsoft Yahei"), 10, 75));
    step = stepFor(width());
    pixmapOff = QPixmap(imageOff);
    pixmapOn = QPixmap(imageOn);
}

bool SwitchButton::isSliding() const
{
    return timer->isActive();
}

int SwitchButton::stepFor(int width) const
{
    // At least a pixel, so that a switch narrower than 50 pixels gets there too.
    return std::max(1, width / 50);
}

// With a width of 100, a height of 40 and a space of 2, the on offset is 50 for the rectangle, 60
// for the inner circle and 62 for the outer one.
int SwitchButton::targetOffset() const
{
    if (!checked)
        return 0;
    const int w = width();
    const int h = height();
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        // Not w / 2, so that an odd width still ends flush: 51 gives 26, and the slider's half of
        // 25 reaches the edge.
        return w - w / 2;
    case ButtonStyle_CircleIn:
        return w - h;
    case ButtonStyle_CircleOut:
        // The circle is h - space wide, so this offset brings its right edge to w.
        return w - h + space;
    default:
        // The image style has no slider; staying put makes the first tick stop the timer.
        return startX;
    }
}

void SwitchButton::startSlide()
{
    // Continues from wherever the slider is, so a change during a slide reverses it.
    step = stepFor(width());
    endX = targetOffset();
    timer->start();
}

// At a width of 100 the step is 2, so a rectangle slides its 50 pixels in 25 ticks, and one more
// tick stops the timer.
void SwitchButton::updateValue()
{
    if (checked && startX < endX)
        startX = std::min(startX + step, endX);
    else if (!checked && startX > endX)
        startX = std::max(startX - step, endX);
    else {
        // Reached on arrival, and also when the slider lies past its target, as it can after a
        // style change; it then snaps there.
        startX = endX;
        timer->stop();
    }
    update();
}

void SwitchButton::setChecked(bool on)
{
    // Asking for the current state leaves a running slide alone.
    if (checked == on)
        return;
    checked = on;
    if (animate) {
        startSlide();
    } else {
        startX = endX = targetOffset();
        update();
    }
}

void SwitchButton::ChangeBypass(int num)
{
    if (num == 0)
        checked = false;
    else if (num == 1)
        checked = true;
    startSlide();
}

void SwitchButton::ChangeBug()
{
    animate = true;
}

void SwitchButton::setButtonStyle(SwitchButton::ButtonStyle style)
{
    buttonStyle = style;
    update();
}

void SwitchButton::setBgColor(const QColor &off, const QColor &on)
{
    bgColorOff = off;
    bgColorOn = on;
    update();
}

void SwitchButton::setSliderColor(const QColor &off, const QColor &on)
{
    sliderColorOff = off;
    sliderColorOn = on;
    update();
}

void SwitchButton::setTextColor(const QColor &off, const QColor &on)
{
    textColorOff = off;
    textColorOn = on;
    update();
}

void SwitchButton::setText(const QString &off, const QString &on)
{
    textOff = off;
    textOn = on;
    update();
}

void SwitchButton::setImage(const QString &off, const QString &on)
{
    imageOff = off;
    imageOn = on;
    // Loaded here and not at each paint; an image that fails to load is null, and paintEvent then
    // draws nothing.
    pixmapOff = QPixmap(imageOff);
    pixmapOn = QPixmap(imageOn);
    update();
}

void SwitchButton::setSpace(int value)
{
    space = value;
    update();
}

void SwitchButton::setRectRadius(int value)
{
    rectRadius = value;
    update();
}

void SwitchButton::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    checked = !checked;
    // A directly connected slot may call setChecked from here; the slide below then follows the
    // state it leaves.
    emit checkedChanged(checked);
    startSlide();
}

void SwitchButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    step = stepFor(width());
    // The slider jumps to its end for the new size, and a running slide
    // ends there rather than at an end worked out for the old size.
    startX = targetOffset();
    endX = startX;
    update();
}

void SwitchButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    if (buttonStyle == ButtonStyle_Image) {
        const QPixmap &image = checked ? pixmapOn : pixmapOff;
        if (image.isNull())
            return;
        // In logical pixels, the units of w and h, so that a high-density image is centred too.
        const QSize size = image.size() / image.devicePixelRatio();
        p.drawPixmap((w - 1) / 2 - size.width() / 2, (h - 1) / 2 - size.height() / 2, image);
        return;
    }

    p.setPen(Qt::NoPen);
    const QColor &track = checked ? bgColorOn : bgColorOff;
    const QColor &slider = checked ? sliderColorOn : sliderColorOff;
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        p.setBrush(track);
        p.drawRoundedRect(QRectF(0, 0, w, h), rectRadius, rectRadius);
        p.setBrush(slider);
        p.drawRoundedRect(QRectF(space + startX, space, w / 2 - 2 * space, h - 2 * space), rectRadius, rectRadius);
        break;
    case ButtonStyle_CircleIn: {
        QPainterPath path;
        path.moveTo(h / 2, 0);
        // Angles run counter-clockwise from three o'clock: this arc goes from the top round the
        // left to the bottom, the later one from the bottom round the right to the top.
        path.arcTo(QRectF(0, 0, h, h), 90, 180);
        path.lineTo(w - h / 2, h);
        path.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        path.lineTo(h / 2, 0);
        p.setBrush(track);
        p.drawPath(path);
        p.setBrush(slider);
        p.drawEllipse(QRectF(space + startX, space, h - 2 * space, h - 2 * space));
        break;
    }
    case ButtonStyle_CircleOut:
        p.setBrush(track);
        p.drawRoundedRect(QRectF(space, space, w - 2 * space, h - 2 * space), rectRadius, rectRadius);
        p.setBrush(slider);
        p.drawEllipse(QRectF(startX, space / 2, h - space, h - space));
        break;
    default:
        break;
    }
}
