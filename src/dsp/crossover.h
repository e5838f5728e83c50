#pragma once

#include "biquad.h"

#include <array>
#include <cstdint>

namespace FilterType {

// Crossover family byte; the slope beside it is in dB per octave (6 to 48).
enum class CutFamily : std::uint8_t {
    None = 0,
    LinkwitzRiley = 1,
    Butterworth = 2,
    Bessel = 3,
};

} // namespace FilterType

// An ordered cascade of at most four sections; its response is their product.
struct SectionList
{
    static constexpr int Capacity = 4;
    std::array<BiquadCoeffs, Capacity> section;
    int count = 0;

    const BiquadCoeffs *begin() const { return section.data(); }
    const BiquadCoeffs *end() const { return section.data() + count; }
    bool isEmpty() const { return count == 0; }
};

namespace Crossover {

// High-cut (low-pass) and low-cut (high-pass) cascades from a family and a
// slope. Family 0 gives two unity sections; an unknown family or slope an
// empty list; valid rows are filled up to four with unity sections.
SectionList highCutSections(std::uint8_t family, std::uint8_t slope, float freqHz);
SectionList lowCutSections(std::uint8_t family, std::uint8_t slope, float freqHz);

} // namespace Crossover
