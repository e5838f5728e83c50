/*
 * Draws a ring of twelve capsules that turns 30 degrees at each timer tick. m_timerId doubles as
 * the running flag: -1 means stopped, and then nothing is painted unless m_displayedWhenStopped is
 * set. Starting, stopping and changing the delay keep at most one timer alive.
 */
#include "qprogressindicator.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>

#include <algorithm>

QProgressIndicator::QProgressIndicator(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::setText(const QString &text)
{
    m_text = text;
    update();
}

void QProgressIndicator::startAnimation()
{
    // A second start turns the ring back to the top but keeps the timer already running.
    m_angle = 0;
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    m_delay = std::max(0, delay);
    if (m_timerId != -1) {
        // A running timer keeps the interval it was started with, so a new one has to replace it.
        killTimer(m_timerId);
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + 30) % 360;
    update();
}

// Each step truncates to whole pixels. A size of 100 gives a fifth of 19, radii 9 and 3, height 6,
// width 2 and corner radius 1.
QProgressIndicator::Capsule QProgressIndicator::capsuleFor(int size)
{
    Capsule c;
    const int fifth = size / 5 - 1;
    c.outerRadius = int(fifth * 0.5);
    c.innerRadius = int(fifth * 0.5 * 0.38);
    c.height = c.outerRadius - c.innerRadius;
    c.width = int(c.height * (size > 164 ? 0.23 : 0.35));
    c.cornerRadius = c.width / 2;
    return c;
}

void QProgressIndicator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!isSpinning() && !m_displayedWhenStopped)
        return;

    QPainter p(this);
    // Lets a style sheet's background show, which a QWidget subclass with its own paintEvent must
    // draw itself.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    p.setRenderHint(QPainter::Antialiasing);

    const Capsule c = capsuleFor(std::min(width(), height()));
    p.setBrush(QColor(50, 50, 50, 100));
    p.drawRect(rect());

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor colour = palette().color(QPalette::Text);
        // Capsule 0 is opaque and each next one sits 30 degrees further back and fainter, down to
        // 1/12, so the tail trails the turn.
        colour.setAlphaF(1.0 - i / 12.0);
        p.setBrush(colour);
        p.save();
        // Moves the origin to the centre so that rotate turns about it; save and restore keep the
        // turns from adding up.
        p.translate((width() - 1) / 2, (height() - 1) / 2);
        p.rotate(m_angle - 30 * i);
        p.drawRoundedRect(QRectF(int(-c.width * 0.5), -c.outerRadius, c.width, c.height), c.cornerRadius,
                          c.cornerRadius);
        p.restore();
    }
    style()->drawItemText(&p, rect(), Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), m_text, QPalette::Text);
}
