/*
 * Defines the import tables and clears values and counts together, because a count above zero
 * marks a row as loaded.
 */
#include "firimports.h"

#include <algorithm>
#include <iterator>

namespace FirImports {

double firCoefTable[Rows][MaxValues] = {};
int firCoefCount[Rows] = {};

void clear()
{
    for (auto &row : firCoefTable)
        std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(firCoefCount), std::end(firCoefCount), 0);
}

} // namespace FirImports
