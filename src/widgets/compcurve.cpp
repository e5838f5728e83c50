#include "compcurve.h"

#include <cmath>

namespace CompCurve {

namespace {

// r along the unit vector from a to b, added to `from`; absent when a and b
// coincide (a segment of no length has no direction).
std::optional<QPointF> along(QPointF from, QPointF a, QPointF b, double r)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length == 0)
        return std::nullopt;
    return from + d * (r / length);
}

std::optional<QPointF> meet(const QLineF &a, const QLineF &b, bool onBothSegments)
{
    QPointF at;
    const QLineF::IntersectionType type = a.intersects(b, &at);
    if (type == QLineF::NoIntersection || (onBothSegments && type != QLineF::BoundedIntersection))
        return std::nullopt;
    return at;
}

// The corner at `corner`: straight in, or, with a knee, in to the first
// rounding point and round to the second. A point that could not be
// computed is left out.
void turnAt(QPainterPath &path, QPointF corner, bool rounded, const std::optional<QPointF> &in,
            const std::optional<QPointF> &out)
{
    if (!rounded) {
        path.lineTo(corner);
        return;
    }
    if (in)
        path.lineTo(*in);
    if (out)
        path.cubicTo(corner, corner, *out);
}

// The upper segment runs on to the end only when the end lies right of where
// the rounding left it.
bool reachesEnd(QPointF end, bool rounded, const std::optional<QPointF> &roundingEnd)
{
    if (!rounded)
        return true;
    return roundingEnd && end.x() > roundingEnd->x();
}

} // namespace

Plot plotFor(QSizeF size)
{
    Plot plot;
    plot.x0 = MarginLeft;
    plot.y0 = MarginTop;
    plot.xR = size.width() - MarginRight;
    plot.yB = size.height() - MarginBottom;
    plot.perDbX = (size.width() - MarginLeft - MarginRight) / RangeDb;
    plot.perDbY = (size.height() - MarginTop - MarginBottom) / RangeDb;
    return plot;
}

Geometry compute(const Parameters &p, QSizeF size)
{
    Geometry g;
    const Plot &plot = g.plot = plotFor(size);

    g.K = QPointF(plot.xOf(p.level), plot.yOf(p.level));
    g.F = QPointF(plot.x0, plot.yB);
    // Output at +20 dB input: 20 - (20 - level) * ratio / 100 dB.
    g.E = QPointF(plot.xR, plot.yOf(TopDb - (TopDb - p.level) * p.ratio / 100));
    const QPointF shift(0, p.threshold * plot.perDbY);
    g.Kp = g.K - shift;
    g.Fp = g.F - shift;
    g.Ep = g.E - shift;

    const bool rounded = p.knee != 0;
    if (rounded) {
        const double r = std::trunc(p.knee);
        g.P1 = along(g.K, g.K, g.F, r);
        g.P2 = along(g.K, g.K, g.E, r);
        g.P1p = along(g.Kp, g.Kp, g.Fp, r);
        g.P2p = along(g.Kp, g.Kp, g.Ep, r);
    }

    const int clipWidth = int(size.width() - MarginLeft - MarginRight + 8);
    const int clipHeight = int(size.height() - MarginTop - MarginBottom - 1);
    g.curveClip = QRect(int(plot.x0 + 1), int(plot.y0 - 1), clipWidth, clipHeight);
    g.handleClip = QRect(int(plot.x0 + 1), int(plot.y0 - 8), clipWidth, clipHeight);

    if (p.threshold != 0) {
        QPainterPath band(g.F);
        turnAt(band, g.K, rounded, g.P1, g.P2);
        if (reachesEnd(g.E, rounded, g.P2))
            band.lineTo(g.E);
        band.lineTo(g.Ep);
        turnAt(band, g.Kp, rounded, g.P2p, g.P1p);
        band.lineTo(g.Fp);
        band.lineTo(g.F);
        g.band = band;
    }

    QPainterPath curve(g.Fp);
    turnAt(curve, g.Kp, rounded, g.P1p, g.P2p);
    if (reachesEnd(g.Ep, rounded, g.P2p))
        curve.lineTo(g.Ep);
    g.curve = curve;

    const QLineF footToKnee(g.Fp, g.Kp);
    const QLineF topEdge(plot.x0, plot.y0, plot.xR, plot.y0);
    const QLineF rightEdge(plot.xR, plot.y0, plot.xR, plot.yB);
    g.I1 = meet(footToKnee, topEdge, false);
    g.I2 = meet(QLineF(g.Kp, g.Ep), topEdge, true);
    g.I3 = meet(footToKnee, rightEdge, false);

    // The 1:1 line carries on past the knee to where it leaves the plot.
    if (g.I1 && g.I1->x() <= plot.xR)
        g.greenHandle = g.I1;
    else
        g.greenHandle = g.I3;
    if (g.greenHandle)
        g.continuation = QLineF(g.Kp, *g.greenHandle);

    g.orangeHandle = g.Kp;
    if (plot.y0 > g.Ep.y())
        g.purpleHandle = g.I2;
    else
        g.purpleHandle = g.Ep;
    return g;
}

} // namespace CompCurve
