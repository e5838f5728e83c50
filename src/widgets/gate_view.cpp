/*
 * Computes the geometry of a dB scale with its markers and paints it. The setters and the resize
 * handler change the stored scale, markers or size and then call relayout(), which rebuilds
 * m_layout through the static layout(). paintEvent() draws that stored result and works out no
 * positions itself. A change to the stored state therefore needs relayout() to count, and a
 * repaint after it to reach the screen.
 */
#include "gate_view.h"

#include <QPainter>
#include <QResizeEvent>

#include <cstdlib>

namespace {

const QColor kBackground(45, 45, 45);
const QColor kTickColour(255, 255, 255, 100);
constexpr double kTickWidth = 0.8;
constexpr double kMiddleAxisWidth = 1.5;

} // namespace

// Pixel y grows downwards, so ticks are counted up from the bottom end: tick 0 lies on base and
// tick i lies i rows above it. In a 100 x 240 widget, column, row and left are 20, lift is 17 and
// base is 223.
Gate_View::Layout Gate_View::layout(QSizeF size, const Scale &scale, const QVector<Marker> &markers)
{
    Layout out;
    // A scale with no step has no ticks to place anything on.
    if (scale.step <= 0)
        return out;

    // Before the first resize the steps and offsets have fixed values.
    const bool sized = !size.isEmpty();
    const float w = sized ? float(size.width()) : 0.0f;
    const float h = sized ? float(size.height()) : 0.0f;
    const float column = sized ? w / 5 : 20.0f;
    const float row = sized ? h / 12 : 20.0f;
    const int left = sized ? int(w / 5) : 20;
    const int lift = sized ? int(h / 14) : 20;
    const float base = h - lift;

    // Counts the ends of a scale that straddles or touches 0, the only use.
    out.tickCount = (std::abs(scale.top) + std::abs(scale.bottom)) / scale.step;
    // With an end at 0 the division gives the intervals, one less than the ticks: 0 to -100 by 10
    // is 10 intervals and 11 ticks.
    if (scale.top == 0 || scale.bottom == 0)
        ++out.tickCount;

    for (int i = 0; i < out.tickCount; ++i) {
        const float y = base - i * row;
        Layout::Tick tick;
        tick.line = QLineF(left, int(y), int(left + 2 * column), int(y));
        // The check for a positive labelEvery also keeps the remainder from dividing by zero; 0 or
        // less leaves the ticks without numbers.
        if (scale.labelEvery > 0 && i % scale.labelEvery == 0) {
            tick.labelled = true;
            tick.labelBox = QRectF(left + 2 * column, y - LabelHeight / 2, LabelWidth, LabelHeight);
            tick.label = QString::number(scale.bottom + i * scale.step);
        }
        out.ticks.append(tick);
    }

    const double widths[3] = {kTickWidth, kMiddleAxisWidth, kTickWidth};
    for (int j = 0; j < 3; ++j) {
        const int x = int(left + j * column);
        // The axes end at the topmost tick, not at the widget's edge: 11 ticks in a height of 240
        // run from y 223 up to 23.
        out.axes.append({QLineF(x, int(base - (out.tickCount - 1) * row), x, int(base)), widths[j]});
    }

    for (const Marker &m : markers) {
        if (!m.valid)
            break;
        // The level counts down from the top tick: -30 on a 0 to -100 scale by 10 is 11 - 3 - 1 =
        // 7 rows above base, level with the tick labelled -30.
        const float y = base - (out.tickCount - std::abs(m.value) / scale.step - 1) * row;
        out.markers.append({QPointF(left + column, y), m.colour});
    }
    return out;
}

// Laying out here gives currentLayout() its ticks before the first resize, while m_size is still
// QSizeF's invalid default.
Gate_View::Gate_View(QWidget *parent)
    : QWidget(parent)
    , m_markers(MarkerCount)
{
    relayout();
}

void Gate_View::setRange(int top, int bottom)
{
    m_scale.top = top;
    m_scale.bottom = bottom;
    relayout();
}

void Gate_View::setStep(int step, int labelEvery)
{
    m_scale.step = step;
    m_scale.labelEvery = labelEvery;
    relayout();
}

void Gate_View::setPoint(unsigned index, float value, QColor colour)
{
    // A negative int passed as index becomes a large unsigned value, so this one comparison
    // rejects it too.
    if (index >= unsigned(MarkerCount))
        return;
    m_markers[int(index)] = {colour, value, true};
    relayout();
    update();
}

// An unchanged value returns early and so costs no synchronous repaint. The marker's valid flag is
// left alone: one not in use stays hidden.
void Gate_View::setValue(unsigned index, float value)
{
    if (index >= unsigned(MarkerCount) || m_markers[int(index)].value == value)
        return;
    m_markers[int(index)].value = value;
    relayout();
    repaint();
}

// Since layout() stops at the first marker not in use, clearing index 3 also hides those from 4 up
// until setPoint() brings 3 back.
void Gate_View::clearPoint(unsigned index)
{
    if (index >= unsigned(MarkerCount) || !m_markers[int(index)].valid)
        return;
    m_markers[int(index)].valid = false;
    relayout();
    update();
}

Gate_View::Marker Gate_View::marker(unsigned index) const
{
    return index < unsigned(MarkerCount) ? m_markers[int(index)] : Marker();
}

void Gate_View::relayout()
{
    m_layout = layout(m_size, m_scale, m_markers);
}

void Gate_View::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    painter.setFont(QFont(QStringLiteral("Norasi"), 8, QFont::Normal));

    for (const Layout::Tick &tick : m_layout.ticks) {
        painter.setPen(QPen(kTickColour, kTickWidth));
        painter.drawLine(tick.line);
        if (tick.labelled)
            painter.drawText(tick.labelBox, Qt::AlignHCenter | Qt::AlignVCenter, tick.label);
    }
    for (const Layout::Axis &axis : m_layout.axes) {
        painter.setPen(QPen(kTickColour, axis.width));
        painter.drawLine(axis.line);
    }
    painter.setPen(QPen(Qt::white, 1));
    // The dots come last so that they cover the axis and ticks beneath them.
    for (const Layout::Dot &dot : m_layout.markers) {
        painter.setBrush(dot.colour);
        painter.drawEllipse(dot.centre, MarkerRadius, MarkerRadius);
    }
}

void Gate_View::resizeEvent(QResizeEvent *event)
{
    m_size = event->size();
    relayout();
    QWidget::resizeEvent(event);
}
