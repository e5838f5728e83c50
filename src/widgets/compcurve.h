#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Geometry of the compressor's static transfer curve on a 100 dB x 100 dB
// plot (input -80..+20 dB left to right, output -80..+20 dB bottom to top).
// Pure: the widget computes it when its size or a parameter changes and
// paints only what it holds.
namespace CompCurve {

// Plot margins in widget pixels.
constexpr double MarginTop = 11;
constexpr double MarginBottom = 18;
constexpr double MarginLeft = 22;
constexpr double MarginRight = 9;
constexpr double RangeDb = 100;
constexpr double BottomDb = -80;
constexpr double TopDb = 20;

struct Parameters
{
    double level = -10;      // dB where compression starts, on the 1:1 diagonal
    double ratio = 0;        // percent: 0 keeps the diagonal, 100 flattens it
    double knee = 0;         // rounding radius in pixels, 0 for a sharp corner
    double threshold = 0;    // dB the whole curve moves up (or down)
};

// The plot rectangle and the one dB-to-pixel mapping.
struct Plot
{
    double x0 = 0;    // left edge, -80 dB input
    double y0 = 0;    // top edge, +20 dB output
    double xR = 0;    // right edge, +20 dB input
    double yB = 0;    // bottom edge, -80 dB output
    double perDbX = 0;
    double perDbY = 0;

    double xOf(double inputDb) const { return x0 + (inputDb - BottomDb) * perDbX; }
    double yOf(double outputDb) const { return y0 + (TopDb - outputDb) * perDbY; }
};

Plot plotFor(QSizeF size);

struct Geometry
{
    Plot plot;
    // Knee, foot (-80 dB corner) and end (output at +20 dB input), then the
    // same shifted by the threshold (primed).
    QPointF K, F, E;
    QPointF Kp, Fp, Ep;
    // Where the rounding meets the straight parts; only with a knee, and
    // only where the segment they lie on has a length.
    std::optional<QPointF> P1, P2, P1p, P2p;
    // Line F'K' with the top edge line, segment K'E' with the top edge,
    // line F'K' with the right edge line; absent where they do not meet.
    std::optional<QPointF> I1, I2, I3;
    // Filled band between the plain and the shifted curve (threshold != 0).
    QPainterPath band;
    // The stroked curve.
    QPainterPath curve;
    // The dashed continuation of F'K' past the knee, from K' to its end.
    std::optional<QLineF> continuation;
    // Handles: green at the continuation's end, orange at K', purple at E'
    // (or where K'E' leaves through the top edge).
    std::optional<QPointF> greenHandle;
    QPointF orangeHandle;
    std::optional<QPointF> purpleHandle;
    // The band and curve are clipped to the first, the dashed line and
    // handles to the second (which reaches above the top edge).
    QRect curveClip;
    QRect handleClip;
};

Geometry compute(const Parameters &p, QSizeF size);

} // namespace CompCurve
