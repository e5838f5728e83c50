/*
 * Converts a clamped value into a number of lit segments and keeps two lists of rectangles, the
 * dim full wedge and the lit part, which paintEvent fills in that order. A change of range or size
 * rebuilds both lists, a change of value just the lit one. The setters for colours, zones and
 * segment sizes store their values and leave the lists alone until the next rebuild.
 */
#include "dlevelbar.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

DLevelBar::DLevelBar(QWidget *parent)
    : QWidget(parent)
{
}

void DLevelBar::setColors(QColor top, QColor middle, QColor bottom, int alpha)
{
    m_topColour = top;
    m_middleColour = middle;
    m_bottomColour = bottom;
    m_topColour.setAlpha(alpha);
    m_middleColour.setAlpha(alpha);
    m_bottomColour.setAlpha(alpha);
}

// Zones are in value units and are checked against the maximum at the time of the call, so the
// range has to be set first. With a maximum of 100, zones 60, 25, 15 split it as given, while 60,
// 50, 15 become 60, 40, 0. The top zone takes what is left over, not the number passed.
void DLevelBar::setZones(int bottom, int middle, int top)
{
    // Outside 1..maximum the zones would not add up to the range.
    if (bottom < 1 || bottom > m_maximum)
        return;
    m_bottomZone = bottom;
    const int rest = m_maximum - bottom;
    if (middle == 0 || rest < middle) {
        m_middleZone = rest;
        m_topZone = 0;
    } else {
        m_middleZone = middle;
        if (top != 0)
            m_topZone = rest - middle;
    }
}

void DLevelBar::setSegmentThickness(int px)
{
    m_thickness = px;
}

void DLevelBar::setSegmentGap(int px)
{
    m_gap = px;
}

void DLevelBar::setRange(int minimum, int maximum)
{
    if (minimum >= maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    drawBackground();
    drawBar();
    update();
}

void DLevelBar::setMinimum(int minimum)
{
    setRange(minimum, m_maximum);
}

void DLevelBar::setMaximum(int maximum)
{
    setRange(m_minimum, maximum);
}

void DLevelBar::setValue(int value)
{
    // Compared after clamping, so a level pinned past an end repaints once.
    const int clamped = qBound(m_minimum, value, m_maximum);
    if (clamped == m_value)
        return;
    m_value = clamped;
    drawBar();
    update();
}

int DLevelBar::segmentTop(int k) const
{
    // Counted up from the bottom edge: height 100, thickness 2 and gap 1 put segment 1 at y = 97
    // and segment 2 at 94.
    return m_size.height() - 1 - m_thickness - (k - 1) * (m_thickness + m_gap);
}

QRectF DLevelBar::segmentRect(int k, int divisor) const
{
    // Rounds to the nearest pixel: in a widget 32 wide with divisor 20, segment 5 gets 30 * 5 / 20
    // = 7.5, drawn as 8.
    const double width = std::floor(double(m_size.width() - 2) * k / divisor + 0.5);
    return QRectF(1, segmentTop(k), width, m_thickness);
}

bool DLevelBar::drawable(int k) const
{
    // The segment above must still start below the top edge. At height 100 and pitch 3 this holds
    // up to k = 32.
    return segmentTop(k) - (m_thickness + m_gap) > 0;
}

int DLevelBar::wedgeDivisor(int limit) const
{
    // A pitch of 0 or less would never leave the widget.
    if (m_thickness + m_gap <= 0)
        return 1;
    int count = 0;
    while (segmentTop(count + 2) >= limit)
        ++count;
    return 1 + count;
}

DLevelBar::Spread DLevelBar::spread() const
{
    Spread s;
    const int pitch = m_thickness + m_gap;
    s.segments = pitch > 0 ? (m_size.height() - 2) / pitch : 0;
    if (s.segments <= 0)
        return s;
    // Above 0 because setRange refuses an empty range; litCount divides by it.
    s.perSegment = double(m_maximum - m_minimum) / s.segments;
    s.greens = int(m_bottomZone / s.perSegment);
    // Yellows is a running total, not a zone size. With 32 segments over 0..100 (3.125 each) and
    // zones 60 and 25, greens is 19 and yellows 19 + 8 = 27.
    s.yellows = int(m_middleZone / s.perSegment + s.greens);
    return s;
}

int DLevelBar::litCount(const Spread &s) const
{
    if (s.segments <= 0)
        return 0;
    // The end of the zones lights the full bar directly, so rounding in the divisions below cannot
    // leave the last segment dark.
    if (m_value - m_bottomZone - m_middleZone >= m_topZone)
        return s.segments;
    float exact = 0;
    if (m_value < m_bottomZone)
        exact = float(m_value / s.perSegment);
    else if (m_value < m_bottomZone + m_middleZone)
        exact = float(s.greens + (m_value - m_bottomZone) / s.perSegment);
    else
        exact = float(s.yellows + (m_value - m_bottomZone - m_middleZone) / s.perSegment);
    // A partly reached segment counts as lit: in the example of spread() a value of 70 gives 19 +
    // 10 / 3.125 = 22.2, so 23 segments.
    return int(std::ceil(exact));
}

void DLevelBar::drawBackground()
{
    m_background.clear();
    if (m_size.isEmpty())
        return;
    QColor dim = m_bottomColour;
    dim.setAlpha(m_dimAlpha);
    const int divisor = wedgeDivisor(1);
    // With a pitch of 0 the position would not move with k and the loop would never end. drawBar
    // needs no such test, as litCount is 0 then.
    for (int k = 1; m_thickness + m_gap > 0 && drawable(k); ++k)
        m_background.append({segmentRect(k, divisor), dim});
}

void DLevelBar::drawBar()
{
    m_lit.clear();
    if (m_size.isEmpty())
        return;
    const Spread s = spread();
    const int lit = litCount(s);
    const int divisor = wedgeDivisor(m_thickness);
    for (int k = 1; k <= lit && drawable(k); ++k) {
        const QColor &colour = k <= s.greens ? m_bottomColour : (k <= s.yellows ? m_middleColour : m_topColour);
        m_lit.append({segmentRect(k, divisor), colour});
    }
}

void DLevelBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const QVector<Segment> *layer : {&m_background, &m_lit}) {
        for (const Segment &s : *layer) {
            painter.setBrush(s.colour);
            painter.drawRect(s.rect);
        }
    }
}

void DLevelBar::resizeEvent(QResizeEvent *event)
{
    // Stored before the lists are built, because they take their geometry from m_size and not from
    // the widget.
    m_size = event->size();
    drawBackground();
    drawBar();
    QWidget::resizeEvent(event);
}
