/*
 * Expands a crossover family and slope into a cascade of designed sections. Both public functions
 * share buildCascade, which looks up a row of stage codes written for the low-pass side and picks
 * the low-pass or high-pass type of each stage by highCut. All stages of a cascade get the same
 * corner frequency.
 */
#include "crossover.h"

namespace Crossover {

namespace {

using FilterType::SectionType;

// One cascade stage in its low-pass form; the low cut mirrors it.
enum Stage : std::uint8_t {
    // Must stay zero: rows with fewer than four stages are zero-filled by the compiler, and that
    // ends them.
    End = 0,
    // Equals two first-order stages in series, so a squared order 3 Butterworth (36 dB/oct) fits
    // in three stages: Bw0 + 1 twice and this one.
    LpQ05,   // type 4 at Q 0.5
    Lp1,     // type 11
    Bes,     // type 8
    Bw0 = 10 // Bw0 + i: type 6 with table index i
};

// Rows by family (1..3) and slope / 6 - 1 (6..48 dB/oct); an empty row is "-".
const std::uint8_t cascadeTable[3][8][4] = {
    {   // Linkwitz-Riley
        {End},
        {LpQ05},
        {LpQ05, Lp1},
        {Bw0, Bw0},
        {Bw0, Bw0, Lp1},
        {Bw0 + 1, Bw0 + 1, LpQ05},
        {Bw0 + 1, Bw0 + 1, LpQ05, Lp1},
        {Bw0 + 2, Bw0 + 3, Bw0 + 2, Bw0 + 3},
    },
    {   // Butterworth
        {Lp1},
        {Bw0},
        {Bw0 + 1, Lp1},
        {Bw0 + 2, Bw0 + 3},
        {Bw0 + 4, Bw0 + 5, Lp1},
        {Bw0 + 6, Bw0 + 7, Bw0 + 8},
        {Bw0 + 9, Bw0 + 10, Bw0 + 11, Lp1},
        {Bw0 + 12, Bw0 + 13, Bw0 + 14, Bw0 + 15},
    },
    {   // Bessel: every order repeats the one 2Q = 1.1547 pair
        {End},
        {Bes},
        {Bes, Lp1},
        {Bes, Bes},
        {Bes, Bes, Lp1},
        {Bes, Bes, Bes},
        {Bes, Bes, Bes, Lp1},
        {Bes, Bes, Bes, Bes},
    },
};

SectionList buildCascade(bool highCut, std::uint8_t family, std::uint8_t slope, float freqHz)
{
    SectionList list;
    const float unityHz = highCut ? 20000.0f : 20.0f;
    auto append = [&](SectionType type, std::uint8_t index, float hz, float gain) {
        // The fixed Q of 0.5 matters only to the plain LowPass and HighPass types. There is no
        // bounds check, so callers must not append past Capacity.
        Biquad::designSection(type, hz, gain, 0.5f, index, list.section[size_t(list.count++)]);
    };

    if (family == static_cast<std::uint8_t>(FilterType::CutFamily::None)) {
        append(SectionType::Unity, 0, unityHz, 1.0f);
        append(SectionType::Unity, 0, unityHz, 1.0f);
        return list;
    }
    // These tests keep both table indices in range: family 1..3 becomes 0..2, and slope 24 becomes
    // row 3.
    if (family > static_cast<std::uint8_t>(FilterType::CutFamily::Bessel) || slope < 6 || slope > 48
        || slope % 6 != 0)
        return list;
    const std::uint8_t *row = cascadeTable[family - 1][slope / 6 - 1];
    if (row[0] == End)
        return list;

    // A row with four stages has no End, so the Capacity bound has to stop the loop.
    for (int i = 0; i < SectionList::Capacity && row[i] != End; ++i) {
        const std::uint8_t stage = row[i];
        // Butterworth codes carry their table index: Bw0 + 3 is 13 and yields index 3.
        if (stage >= Bw0)
            append(highCut ? SectionType::LowPassButterworth : SectionType::HighPassButterworth,
                   std::uint8_t(stage - Bw0), freqHz, 0.0f);
        else if (stage == LpQ05)
            append(highCut ? SectionType::LowPass : SectionType::HighPass, 0, freqHz, 0.0f);
        else if (stage == Bes)
            append(highCut ? SectionType::LowPassBessel : SectionType::HighPassBessel, 0, freqHz, 0.0f);
        else
            append(highCut ? SectionType::LowPass1 : SectionType::HighPass1, 0, freqHz, 0.0f);
    }
    // Unity sections leave the product of the cascade unchanged.
    while (list.count < SectionList::Capacity)
        append(SectionType::Unity, 0, unityHz, 1.0f);
    return list;
}

} // namespace

SectionList highCutSections(std::uint8_t family, std::uint8_t slope, float freqHz)
{
    return buildCascade(true, family, slope, freqHz);
}

SectionList lowCutSections(std::uint8_t family, std::uint8_t slope, float freqHz)
{
    return buildCascade(false, family, slope, freqHz);
}

} // namespace Crossover
