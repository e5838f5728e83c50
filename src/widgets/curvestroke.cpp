/*
 * Draws polylines and filled polygons with as few points as the screen can show. Non-finite points
 * go first, because the geometry after that relies on comparisons that NaN would upset. A polyline
 * is then cut into its visible runs, simplified and drawn as separate segments; a polygon is
 * simplified and, without a pen, filled column by column.
 */
#include "curvestroke.h"

#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QVector>

#include <cmath>
#include <utility>
#include <vector>

namespace CurveStroke {

namespace {

constexpr qreal kDevicePixels = 0.1;

qreal squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const qreal length2 = QPointF::dotProduct(ab, ab);
    // A segment of no length counts as the point a, and the clamp makes points beyond an end
    // measure to that end.
    qreal t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

// Converts the limit to logical units: a device pixel ratio of 2 gives 0.05.
qreal toleranceOf(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    return kDevicePixels / (ratio > 0 ? ratio : 1.0);
}

QPolygonF finitePoints(const QPolygonF &line)
{
    QPolygonF out;
    out.reserve(line.size());
    for (const QPointF &p : line) {
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            out.append(p);
    }
    return out;
}

} // namespace

// Ramer-Douglas-Peucker with its own stack instead of recursion, so long lines cannot exhaust the
// call stack. Both ends stay. With tolerance 0.1, the middle of (0,0), (1,0.05), (2,0) goes, since
// 0.0025 <= 0.01; at height 0.2 it stays.
QPolygonF simplified(const QPolygonF &line, qreal tolerance)
{
    const int n = line.size();
    if (n < 3)
        return line;
    std::vector<char> keep(size_t(n), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<int, int>> spans{{0, n - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        qreal farthest = -1;
        int at = -1;
        for (int i = first + 1; i < last; ++i) {
            const qreal d = squaredDistanceToSegment(line[i], line[first], line[last]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (at < 0 || farthest <= tolerance * tolerance)
            continue;
        keep[size_t(at)] = 1;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
    QPolygonF out;
    for (int i = 0; i < n; ++i) {
        if (keep[size_t(i)])
            out.append(line[i]);
    }
    return out;
}

// Cuts each run of neighbouring points in one column to its first, lowest, highest and last, which
// keeps the vertical extent and the links to the next columns. Heights 5, 1, 3, 9, 6, 4 become 5,
// 1, 9, 4.
QPolygonF thinnedToColumns(const QPolygonF &line, qreal columnWidth)
{
    QPolygonF out;
    if (line.isEmpty() || !(columnWidth > 0))
        return line;
    int begin = 0;
    while (begin < line.size()) {
        const qreal column = std::floor(line[begin].x() / columnWidth);
        int end = begin + 1;
        int low = begin;
        int high = begin;
        while (end < line.size() && std::floor(line[end].x() / columnWidth) == column) {
            if (line[end].y() < line[low].y())
                low = end;
            if (line[end].y() > line[high].y())
                high = end;
            ++end;
        }
        // The indices are in rising order, so comparing with the one before is enough to drop
        // duplicates.
        int picks[4] = {begin, std::min(low, high), std::max(low, high), end - 1};
        int last = -1;
        for (int i : picks) {
            if (i != last)
                out.append(line[i]);
            last = i;
        }
        begin = end;
    }
    return out;
}

QVector<QPolygonF> visibleRuns(const QPolygonF &line, const QRectF &visible)
{
    // Tests segments, not points: one from (-10, 50) to (110, 50) crosses a 0 to 100 square though
    // both ends lie outside. A segment that passes a corner outside may be kept. The pen width is
    // not counted, so visible needs room for it.
    auto beyond = [&](const QPointF &a, const QPointF &b) {
        return (a.x() < visible.left() && b.x() < visible.left()) || (a.x() > visible.right() && b.x() > visible.right())
            || (a.y() < visible.top() && b.y() < visible.top())
            || (a.y() > visible.bottom() && b.y() > visible.bottom());
    };
    QVector<QPolygonF> runs;
    QPolygonF run;
    for (int i = 1; i < line.size(); ++i) {
        if (beyond(line[i - 1], line[i])) {
            if (!run.isEmpty())
                runs.append(run);
            run.clear();
            continue;
        }
        if (run.isEmpty())
            run.append(line[i - 1]);
        run.append(line[i]);
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

void drawPolyline(QPainter &painter, const QPolygonF &line, const QRectF &visible)
{
    const qreal tolerance = toleranceOf(painter);
    const QPolygonF points = finitePoints(line);
    // A null rectangle means no limit, and the whole line is one run.
    const QVector<QPolygonF> runs = visible.isNull() ? QVector<QPolygonF>{points} : visibleRuns(points, visible);
    QVector<QLineF> segments;
    for (const QPolygonF &run : runs) {
        const QPolygonF kept = simplified(run, tolerance);
        for (int i = 1; i < kept.size(); ++i)
            segments.append(QLineF(kept[i - 1], kept[i]));
    }
    if (segments.isEmpty())
        return;
    QPen pen = painter.pen();
    // Separate segments have no joins; square caps reach half a pen width past each end and cover
    // the gaps at bends.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLines(segments);
}

void fillPolygon(QPainter &painter, const QPolygonF &polygon)
{
    const QPolygonF outline = simplified(finitePoints(polygon), toleranceOf(painter));
    // A pen would also stroke the cuts between columns, so an outlined polygon is drawn whole.
    if (painter.pen().style() == Qt::NoPen)
        fillInColumns(painter, outline);
    else
        painter.drawPolygon(outline);
}

namespace {

// One step of Sutherland-Hodgman: the part of polygon on the kept side of
// the vertical line at x.
QPolygonF keepSide(const QPolygonF &polygon, qreal x, bool keepRight)
{
    QPolygonF out;
    const int n = polygon.size();
    if (n == 0)
        return out;
    out.reserve(n + 4);
    auto inside = [&](const QPointF &p) { return keepRight ? p.x() >= x : p.x() <= x; };
    // Starting from the last point includes the closing edge.
    QPointF previous = polygon[n - 1];
    bool previousIn = inside(previous);
    for (const QPointF &p : polygon) {
        const bool in = inside(p);
        if (in != previousIn) {
            // The ends lie on different sides, so their x differ and the divisor is not zero. For
            // x = 10, (8,0) to (12,4) gives t = 0.5 and the point (10,2).
            const qreal t = (x - previous.x()) / (p.x() - previous.x());
            out.append(QPointF(x, previous.y() + t * (p.y() - previous.y())));
        }
        if (in)
            out.append(p);
        previous = p;
        previousIn = in;
    }
    return out;
}

} // namespace

QPolygonF clippedToColumn(const QPolygonF &polygon, qreal left, qreal right)
{
    return keepSide(keepSide(polygon, left, true), right, false);
}

void fillInColumns(QPainter &painter, const QPolygonF &polygon)
{
    const QRectF bounds = polygon.boundingRect();
    const QPaintDevice *device = painter.device();
    const qreal ratio = device && device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
    // Columns of 128 device pixels, their edges on whole device pixels.
    constexpr int Columns = 128;
    // In logical units, 64 at a ratio of 2. An edge inside a device pixel would let antialiasing
    // leave a seam between two columns.
    const qreal width = Columns / ratio;
    if (polygon.size() < 3 || !(bounds.width() > width)) {
        painter.drawPolygon(polygon);
        return;
    }
    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    // floor, not truncation, so negative positions get their own column: at ratio 2, -10 lies in
    // column -1. Bounds from 10 to 200 take columns 0 to 3.
    const int first = int(std::floor(bounds.left() * ratio / Columns));
    const int last = int(std::floor(bounds.right() * ratio / Columns));
    for (int c = first; c <= last; ++c) {
        const QPolygonF part = clippedToColumn(polygon, c * width, (c + 1) * width);
        // A polygon that only touches a column's edge can leave one or two points, which enclose
        // nothing.
        if (part.size() >= 3)
            painter.drawPolygon(part);
    }
    painter.setPen(pen);
}

} // namespace CurveStroke
