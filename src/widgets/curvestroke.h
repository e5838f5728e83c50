#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QVector>

class QPainter;

// Response curves drawn cheaply without a visible change: a 2-pixel
// antialiased pen costs Qt far more on one long polyline than on the same
// segments one by one, and most of a smooth curve's points lie on a straight
// line within a fraction of a pixel.
namespace CurveStroke {

// The points of line that keep it within tolerance of its course
// (Douglas-Peucker); both ends stay.
QPolygonF simplified(const QPolygonF &line, qreal tolerance);

// Per column of the given width, in the order met: the first, lowest,
// highest and last point; what a pen wider than a column shows of a line
// that swings up and down within it.
QPolygonF thinnedToColumns(const QPolygonF &line, qreal columnWidth);

// The stretches of line whose segments do not lie wholly beyond one edge of
// visible; each run keeps the points where it leaves and re-enters.
QVector<QPolygonF> visibleRuns(const QPolygonF &line, const QRectF &visible);

// Strokes line with the painter's pen, within a tenth of a device pixel, as
// separate segments; square caps close the joins. Points that are not
// finite are left out, and with a visible rectangle so are the segments
// wholly beyond one of its edges.
void drawPolyline(QPainter &painter, const QPolygonF &line, const QRectF &visible = QRectF());

// Fills the polygon with the painter's brush and outlines it with its pen as
// one path, within a tenth of a device pixel; a translucent pen stays even.
// Without a pen it fills column by column (fillInColumns).
void fillPolygon(QPainter &painter, const QPolygonF &polygon);

// Fills the polygon with the painter's brush and no pen, column by column of
// whole device pixels: each pixel lies in one column, so it is covered as by
// one fill, while the antialiased fill, which slows with the square of the
// length of a row it crosses, meets only short rows.
void fillInColumns(QPainter &painter, const QPolygonF &polygon);

// The part of polygon between x = left and x = right.
QPolygonF clippedToColumn(const QPolygonF &polygon, qreal left, qreal right);

} // namespace CurveStroke
