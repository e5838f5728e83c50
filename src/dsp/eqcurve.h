#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One band of an EQ curve.
struct EqBand
{
    float gain = 0.0f;        // dB
    float q = 0.0f;
    std::uint32_t freq = 0;   // Hz
    std::uint8_t type = 0;    // FilterType::BandType
    std::uint8_t bypass = 0;  // non-zero: leaves every sum
};

// One crossover of an EQ curve.
struct EqCut
{
    std::uint32_t freq = 0;   // Hz
    std::uint8_t family = 0;  // FilterType::CutFamily
    std::uint8_t slope = 0;   // dB per octave
    std::uint8_t off = 0;     // non-zero: not applied
};

struct CurveData
{
    static constexpr int MaxBands = 31;
    std::uint8_t bandNum = 0;
    std::uint8_t bypass = 0;  // non-zero: the bands leave the summed curve
    std::array<EqBand, MaxBands> band {};
    EqCut lowCut;             // high-pass crossover
    EqCut highCut;            // low-pass crossover
};

// Levels of one curve at its evaluated frequencies (the 601-point grid plus
// the band frequencies that fall between grid points), ascending.
struct CurveResponse
{
    std::vector<float> freq;
    std::vector<double> sumDb;     // empty for the live curves
    std::vector<double> phaseDeg;  // 0 outside phase mode; empty for the live curves
    std::array<std::vector<double>, CurveData::MaxBands> bandDb; // filled for bands below the count when asked
};

namespace EqResponse {

// Lowest level of a band and of the crossovers together; a response zero (a
// notch at its centre) would otherwise give minus infinity.
constexpr double FloorDb = -300.0;

// Sum of the bands and both crossovers, the summed phase in phase mode and,
// with bandLevels, each band's own level (0 dB while bypassed). Band counts
// above 31 count as 31.
void computeCurve(const CurveData &curve, bool phaseMode, bool bandLevels, CurveResponse &out);

// Each band's level with liveGain[i] in place of its set gain; bypass flags
// and crossovers play no part and no sum is formed.
void computeLiveCurve(const CurveData &curve, const float *liveGain, CurveResponse &out);

} // namespace EqResponse
