/*
 * Computes points on a logarithmic frequency grid; a non-positive step count gives 1.
 */
#include "loggrid.h"

#include <cmath>

namespace LogGrid {

float gridFrequency(int steps, int j)
{
    if (steps <= 0)
        return 1.0f;
    const float r = float(std::pow(24000.0, 1.0 / steps));
    return float(std::pow(double(r), double(j)));
}

} // namespace LogGrid
