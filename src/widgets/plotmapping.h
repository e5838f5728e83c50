#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QVector>

// Pixel mapping of the response plots (the EQ curve, the graphic-EQ chart and
// the FIR view): a logarithmic frequency axis across the plot and a linear
// level axis down it. Drawing and picking both go through here, so a point
// drawn at a frequency is picked back at it.

// Pixels map back to frequencies as a power of this constant, not of e:
// frequencies the user drags are stored as it gives them.
constexpr double PlotLogBase = 2.71828;

class LogFrequencyAxis
{
public:
    LogFrequencyAxis() = default;
    // minHz at pixel `left`, maxHz at `left + width`. A lower end of 0 Hz or
    // less counts as a small positive frequency; an empty range or width
    // puts every frequency at `left` and every pixel at minHz.
    LogFrequencyAxis(double left, double width, double minHz, double maxHz);

    double x(double hz) const;
    // The frequency drawn at x, a few millionths low by the base.
    double hzAt(double x) const;
    // Held in single precision, as the EQ curve stores dragged frequencies.
    float frequencyAt(double x) const { return float(hzAt(x)); }

    double left() const { return m_left; }
    double pxPerLn() const { return m_pxPerLn; }

    // A slider of `span` steps over lo..hi of this axis: the frequency at
    // `pos` (lo at or below 0, hi at or beyond span) and the position of a
    // frequency. Both follow the axis' own pixel scale; an empty slider or
    // range gives lo and position 0.
    float frequencyAtPosition(double lo, double hi, double pos, double span) const;
    double positionOf(double lo, double hi, double hz, double span) const;

private:
    static double lnOf(double hz);

    double m_left = 0.0;
    double m_lnMin = 0.0;
    double m_pxPerLn = 0.0;
};

class LevelAxis
{
public:
    LevelAxis() = default;
    // topDb at pixel row `top`; `height` pixels cover `spanDb` dB. A span of
    // 0 puts every level at `top` and every row at topDb.
    LevelAxis(double top, double height, double topDb, double spanDb);

    double y(double db) const;
    double levelAt(double y) const;

    double pxPerDb() const { return m_pxPerDb; }
    double topDb() const { return m_topDb; }

private:
    double m_top = 0.0;
    double m_topDb = 0.0;
    double m_pxPerDb = 0.0;
};

struct PlotMapping
{
    PlotMapping() = default;
    // minHz..maxHz across the plot; topDb at its top and bottomDb at its
    // bottom, which together span |topDb| + |bottomDb| dB: every plot's axis
    // runs from 0 dB or above to 0 dB or below.
    PlotMapping(const QRect &plot, double minHz, double maxHz, double topDb, double bottomDb);

    QRect plot;
    LogFrequencyAxis freq;
    LevelAxis level;

    double hzToX(double hz) const { return freq.x(hz); }
    double xToHz(double x) const { return freq.hzAt(x); }
    double dbToY(double db) const { return level.y(db); }
    double yToDb(double y) const { return level.levelAt(y); }
    double pxPerLn() const { return freq.pxPerLn(); }
    double pxPerDb() const { return level.pxPerDb(); }
    QPointF point(double hz, double db) const { return {hzToX(hz), dbToY(db)}; }
};

// Frequencies of the vertical grid lines from minHz to maxHz: minHz, then
// steps of a tenth of the decade from its tens (17, 20, 30, ..., 90, 100,
// 200, ..., 9000, 10000, 20000, ...) and maxHz last when it is not on a step.
QVector<unsigned> decadeGridLines(unsigned minHz, unsigned maxHz);

// The path without the points that lie, together with the points kept on
// either side of them, beyond one side of `keep`. The chord that replaces
// them stays beyond that side, so a line or a filled area drawn from the
// result looks the same inside `keep`; the first and last points stay.
QPolygonF trimOutside(const QPolygonF &path, const QRectF &keep);
