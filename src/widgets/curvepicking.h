#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>

#include <array>
#include <cstdint>

// What a press on the EQ curve widget picks. Kept apart from the widget so
// that the priorities can be checked case by case.
namespace CurvePicking {

constexpr std::uint8_t MaxPoints = 31;
constexpr std::uint8_t LowCut = 100;
constexpr std::uint8_t HighCut = 200;
constexpr std::uint8_t Nothing = 255;

struct Scene
{
    QSize widgetSize;
    int bandCount = 0;                              // bands in use, at most MaxPoints
    std::array<QRectF, MaxPoints> pointRects {};    // empty: not pickable
    QRectF lowCutRect;
    QRectF highCutRect;
    std::uint8_t selectStyle = 1;                   // 0: crosshair strips drag the selection
};

struct Pick
{
    std::uint8_t selected = Nothing;
    bool gainDrag = false;
    bool freqDrag = false;
};

// A band point under the press wins over the selection strips, the highest
// band over lower ones, and a crossover handle (low cut first) over any band.
// With select style 1 a press on nothing keeps the previous selection but
// drags nothing.
Pick pick(const Scene &scene, std::uint8_t previous, QPoint press);

} // namespace CurvePicking
