#pragma once

#include <QImage>
#include <QRect>

#include <cstdlib>

// How a curve drawn the cheap way differs from the same curve drawn as one
// polyline, both green on black, over a region in device pixels (the whole
// image when empty).
struct StrokeDifference
{
    long lit = 0;       // pixels the reference lights
    long total = 0;     // summed green difference
    long differing = 0; // pixels off by more than 96 of 255
};

inline StrokeDifference strokeDifference(const QImage &reference, const QImage &cheap, QRect region = QRect())
{
    if (region.isEmpty())
        region = reference.rect();
    StrokeDifference d;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const int a = qGreen(reference.pixel(x, y));
            const int diff = std::abs(a - qGreen(cheap.pixel(x, y)));
            d.lit += a > 0;
            d.total += diff;
            d.differing += diff > 96;
        }
    }
    return d;
}
