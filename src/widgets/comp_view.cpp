/*
 * Draws an input/output level curve over a labelled grid and reports clicks on it. The value
 * setters funnel into setParams, which stores the values and has drawCurve compute the geometry
 * with CompCurve. Two layers are cached: m_grid with axes and labels, and m_display with the curve
 * painted on a copy of it, which paintEvent copies to the widget. After a change of size or pixel
 * ratio drawGrid must run before drawCurve, because the curve starts from the grid layer.
 */
#include "comp_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

const QColor kActiveColour(170, 89, 0);
const QColor kInactiveColour(125, 125, 125);
const QColor kGridColour(0, 117, 32);
const QColor kGreen(49, 181, 115);
const QColor kOrange(243, 157, 119);
const QColor kPurple(199, 144, 185);
constexpr int kBandAlpha = 100;
// A release this close to the press (press - 9 .. press + 10) is a click.
constexpr int kClickBefore = 9;
constexpr int kClickAfter = 10;

void drawHandle(QPainter &painter, QPointF at, const QColor &colour)
{
    // The 2 px outline is centred on the ellipse edge, so the drawn handle reaches 1 px beyond
    // HandleSize / 2.
    const double half = COMP_VIEW::HandleSize / 2.0;
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(at.x() - half, at.y() - half, COMP_VIEW::HandleSize, COMP_VIEW::HandleSize));
}

} // namespace

COMP_VIEW::COMP_VIEW(QWidget *parent)
    : QWidget(parent)
{
}

void COMP_VIEW::setParameters(int level, int ratio, int active, int knee, int threshold)
{
    // The braces fill Parameters by position, so their order must match its fields; active travels
    // separately.
    setParams({double(level), double(ratio), double(knee), double(threshold)}, active);
}

void COMP_VIEW::setLevel(int dB)
{
    setOne(&CompCurve::Parameters::level, dB);
}

void COMP_VIEW::setRatio(int percent)
{
    setOne(&CompCurve::Parameters::ratio, percent);
}

void COMP_VIEW::setKnee(int pixels)
{
    setOne(&CompCurve::Parameters::knee, pixels);
}

void COMP_VIEW::setThreshold(int dB)
{
    setOne(&CompCurve::Parameters::threshold, dB);
}

// Copies the current parameters and replaces the one the member pointer selects, so every
// single-value setter shares the unchanged check in setParams.
void COMP_VIEW::setOne(double CompCurve::Parameters::*field, int value)
{
    CompCurve::Parameters p = m_params;
    p.*field = value;
    setParams(p, m_active);
}

QColor COMP_VIEW::curveColour() const
{
    return m_active != 0 ? kActiveColour : kInactiveColour;
}

void COMP_VIEW::setParams(const CompCurve::Parameters &params, int active)
{
    // A slider drag sets every parameter it does not move again: nothing to redraw.
    if (params.level == m_params.level && params.ratio == m_params.ratio && params.knee == m_params.knee
        && params.threshold == m_params.threshold && active == m_active && !m_display.isNull())
        return;
    // Stored even when drawCurve returns early for want of a grid; the first resize then draws
    // with these values.
    m_params = params;
    m_active = active;
    drawCurve();
}

void COMP_VIEW::mousePressEvent(QMouseEvent *event)
{
    m_press = event->localPos().toPoint();
}

void COMP_VIEW::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->localPos();
    // A press at x = 50 accepts releases from 41 to 60, both edges included.
    const QRectF near(m_press.x() - kClickBefore, m_press.y() - kClickBefore, kClickBefore + kClickAfter,
                      kClickBefore + kClickAfter);
    if (at.x() >= near.left() && at.x() <= near.right() && at.y() >= near.top() && at.y() <= near.bottom())
        emit clicked();
}

void COMP_VIEW::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // Moved to a screen of another pixel ratio: draw the layers again for it.
    if (!m_grid.isNull() && m_grid.devicePixelRatioF() != devicePixelRatioF()) {
        drawGrid();
        drawCurve();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_display);
}

void COMP_VIEW::resizeEvent(QResizeEvent *event)
{
    m_size = event->size();
    drawGrid();
    drawCurve();
    QWidget::resizeEvent(event);
}

void COMP_VIEW::drawGrid()
{
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels, truncated: 101 wide at ratio 1.5 gives 151. Setting the ratio
    // below lets the painter work in widget coordinates.
    QPixmap grid(int(m_size.width() * ratio), int(m_size.height() * ratio));
    if (grid.isNull())
        return;
    grid.setDevicePixelRatio(ratio);
    grid.fill(Qt::black);

    const CompCurve::Plot plot = CompCurve::plotFor(m_size);
    QPainter painter(&grid);
    painter.setFont(QFont(QStringLiteral("Norasi"), 7, QFont::Bold));
    const QPen labelPen(Qt::white, 0.5);
    const QPen gridPen(kGridColour, 2);
    // Each pass handles one line of both axes: output runs 20 down to -80 while input runs -80 up
    // to 20.
    for (int k = 0; k <= 5; ++k) {
        const int output = 20 - 20 * k;
        const int input = -80 + 20 * k;
        const double yk = plot.yOf(output);
        const double xk = plot.xOf(input);

        painter.setPen(labelPen);
        // The bottom output label is left out; the input label -80 is shifted left into that
        // corner instead.
        if (output != -80) {
            const double top = output == 20 ? plot.y0 - 6 : yk - 7;
            painter.drawText(QRectF(plot.x0 - LabelWidth - 2, top, LabelWidth, 14), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(output));
        }
        painter.setPen(labelPen);
        QPointF baseline(xk - 7, plot.yB + 9);
        if (input == -80)
            baseline = QPointF(xk - 19.5, plot.yB + 5);
        else if (input == 0)
            baseline = QPointF(xk - 2, plot.yB + 9);
        painter.drawText(QPoint(int(baseline.x()), int(baseline.y())), QString::number(input));

        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.x0, yk), QPointF(plot.xR, yk));
        painter.drawLine(QPointF(xk, plot.y0), QPointF(xk, plot.yB));
    }
    painter.end();
    m_grid = grid;
    // Leaves the display without a curve until drawCurve runs.
    m_display = grid;
}

void COMP_VIEW::drawCurve()
{
    if (m_size.width() <= 0 || m_grid.isNull())
        return;
    m_geometry = CompCurve::compute(m_params, m_size);
    const CompCurve::Geometry &g = m_geometry;

    // The pixmap is implicitly shared and detaches when painted on, so m_grid stays free of the
    // curve.
    QPixmap display = m_grid;
    QPainter painter(&display);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = curveColour();

    painter.setClipRect(g.curveClip);
    if (!g.band.isEmpty()) {
        QColor fill = colour;
        fill.setAlpha(kBandAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(g.band);
    }
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Without this the band's brush would also fill the curve path.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(g.curve);

    // Replaces the curve clip, so the handles and the dashed line are bounded by their own
    // rectangle.
    painter.setClipRect(g.handleClip);
    if (g.continuation) {
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        painter.drawLine(*g.continuation);
    }
    if (g.greenHandle)
        drawHandle(painter, *g.greenHandle, kGreen);
    drawHandle(painter, g.orangeHandle, kOrange);
    if (g.purpleHandle)
        drawHandle(painter, *g.purpleHandle, kPurple);
    painter.end();

    m_display = display;
    // Only schedules a paint, so several setter calls in a row can end in a single one.
    update();
}
