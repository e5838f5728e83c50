/*
 * Converts between frequencies and pixel columns and between levels and pixel rows, and prepares
 * grid lines and paths for drawing. The constructors reduce each axis to an origin and a scale in
 * pixels per unit. A scale of 0 marks an empty axis, and the reverse conversions test for it
 * before they divide. Slider positions go through the same frequency scale.
 */
#include "plotmapping.h"

#include <cmath>
#include <cstdint>

namespace {

// Stands in for 0 Hz and below, whose logarithm does not exist.
constexpr double LowestHz = 1e-3;

enum Side { Left = 1, Right = 2, Above = 4, Below = 8 };

// One bit for each side the point lies beyond, so two past a corner; a point on the edge counts as
// inside.
int sidesOutside(const QPointF &p, const QRectF &keep)
{
    return (p.x() < keep.left() ? Left : 0) | (p.x() > keep.right() ? Right : 0) | (p.y() < keep.top() ? Above : 0)
        | (p.y() > keep.bottom() ? Below : 0);
}

} // namespace

double LogFrequencyAxis::lnOf(double hz)
{
    return std::log(hz > LowestHz ? hz : LowestHz); // also catches NaN
}

LogFrequencyAxis::LogFrequencyAxis(double left, double width, double minHz, double maxHz)
    : m_left(left)
    , m_lnMin(lnOf(minHz))
{
    // For 20 to 20000 Hz the span is ln 1000, about 6.91, so a width of 691 gives about 100 pixels
    // per unit.
    const double lnSpan = lnOf(maxHz) - m_lnMin;
    m_pxPerLn = lnSpan != 0.0 && width > 0.0 ? width / lnSpan : 0.0;
}

double LogFrequencyAxis::x(double hz) const
{
    return (lnOf(hz) - m_lnMin) * m_pxPerLn + m_left;
}

double LogFrequencyAxis::hzAt(double x) const
{
    const double exponent = m_pxPerLn != 0.0 ? m_lnMin + (x - m_left) / m_pxPerLn : m_lnMin;
    return std::pow(PlotLogBase, exponent);
}

float LogFrequencyAxis::frequencyAtPosition(double lo, double hi, double pos, double span) const
{
    // The ends return lo and hi themselves, because the way through pixels and back would be
    // slightly off.
    if (pos <= 0.0 || span <= 0.0)
        return float(lo);
    if (pos >= span)
        return float(hi);
    const double xLo = x(lo);
    const double xHi = x(hi);
    return frequencyAt(xLo + (xHi - xLo) * pos / span);
}

double LogFrequencyAxis::positionOf(double lo, double hi, double hz, double span) const
{
    const double pxPerStep = span > 0.0 ? (x(hi) - x(lo)) / span : 0.0;
    return pxPerStep != 0.0 ? (x(hz) - x(lo)) / pxPerStep : 0.0;
}

LevelAxis::LevelAxis(double top, double height, double topDb, double spanDb)
    : m_top(top)
    , m_topDb(topDb)
    , m_pxPerDb(spanDb > 0.0 ? height / spanDb : 0.0)
{
}

double LevelAxis::y(double db) const
{
    return (m_topDb - db) * m_pxPerDb + m_top;
}

double LevelAxis::levelAt(double y) const
{
    return m_pxPerDb != 0.0 ? m_topDb - (y - m_top) / m_pxPerDb : m_topDb;
}

PlotMapping::PlotMapping(const QRect &plotRect, double minHz, double maxHz, double topDb, double bottomDb)
    : plot(plotRect)
    , freq(plotRect.left(), plotRect.width(), minHz, maxHz)
    , level(plotRect.top(), plotRect.height(), topDb, std::abs(topDb) + std::abs(bottomDb))
{
}

QVector<unsigned> decadeGridLines(unsigned minHz, unsigned maxHz)
{
    QVector<unsigned> lines;
    // 64 bits, so that the step past the top cannot wrap around.
    std::uint64_t f = minHz;
    while (f <= maxHz) {
        lines.append(unsigned(f));
        // The top is the last line; stepping on from a top that is not a
        // multiple of ten would land on it again and again.
        if (f == maxHz)
            break;
        const std::uint64_t b = f / 10 * 10;
        if (b <= 99)
            f = b + 10;
        else if (b <= 999)
            f = b + 100;
        else if (b <= 9999)
            f = b + 1000;
        else
            f = b + 10000 > maxHz ? std::uint64_t(maxHz) : b + 10000;
    }
    return lines;
}

QPolygonF trimOutside(const QPolygonF &path, const QRectF &keep)
{
    const int n = path.size();
    // There is no inner point to drop, and first() and at(1) below need a path that has them.
    if (n < 3)
        return path;
    QPolygonF out;
    out.reserve(n);
    out.append(path.first());
    // Sides shared by the last point kept and every point dropped since.
    int shared = sidesOutside(path.first(), keep);
    int code = sidesOutside(path.at(1), keep);
    for (int i = 1; i < n - 1; ++i) {
        const int next = sidesOutside(path.at(i + 1), keep);
        // A bit left in all three means that the last kept point, those dropped since, this one
        // and the next lie beyond one common side. With shared Left and Above, code Above and next
        // Above and Right, the point goes and shared narrows to Above.
        if (shared & code & next) {
            shared &= code;
        } else {
            out.append(path.at(i));
            shared = code;
        }
        code = next;
    }
    out.append(path.last());
    return out;
}
