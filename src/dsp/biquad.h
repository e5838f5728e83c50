#pragma once

#include <complex>
#include <cstdint>

namespace FilterType {

// What the section designer builds; bytes 17-255 are undefined.
enum class SectionType : std::uint8_t {
    Unity = 0,
    Peaking = 1,
    LowShelf = 2,
    HighShelf = 3,
    LowPass = 4,            // given Q
    HighPass = 5,
    LowPassButterworth = 6, // Q from butterworthTwoQ
    HighPassButterworth = 7,
    LowPassBessel = 8,      // 2Q = 1.15470054
    HighPassBessel = 9,
    HighPass1 = 10,
    LowPass1 = 11,
    AllPass1 = 12,
    AllPass2 = 13,
    BandPass = 14,
    Notch = 15,
    AllPass2b = 16,
};

} // namespace FilterType

// One first- or second-order section, not normalised: a0 is generally not 1.
struct BiquadCoeffs
{
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

namespace Biquad {

constexpr double SampleRate = 48000.0;
constexpr double Pi = 3.141592653589793;
constexpr int ButterworthCount = 16;

// Twice the Q of each second-order section of the Butterworth filters of
// order 2 to 8, grouped by order.
extern const float butterworthTwoQ[ButterworthCount];
constexpr float BesselTwoQ = 1.15470054f;

// Writes the section into out and returns true; an undefined type, or a
// table index past butterworthTwoQ for types 6 and 7, writes nothing and
// returns false. The frequency is kept within 1 Hz .. just below Nyquist so
// that no pole lands on the unit circle.
bool designSection(FilterType::SectionType type, float freqHz, float gainDb, float q,
                   std::uint8_t tableIndex, BiquadCoeffs &out);

// The section that draws a band of the given FilterType::BandType byte.
FilterType::SectionType sectionTypeOf(std::uint8_t bandType);

std::complex<double> sectionResponse(const BiquadCoeffs &k, float freqHz);
double magnitudeDb(double re, double im);
double phaseDegrees(std::complex<double> h);

// e^(-jw) and e^(-2jw) of one frequency, shared by every section evaluated there.
struct UnitDelay
{
    double c1 = 1.0, s1 = 0.0, c2 = 1.0, s2 = 0.0;
    UnitDelay() = default;
    explicit UnitDelay(double freqHz);
};

inline void sectionParts(const BiquadCoeffs &k, const UnitDelay &z, std::complex<double> &num,
                         std::complex<double> &den)
{
    num = {k.b0 + k.b1 * z.c1 + k.b2 * z.c2, -(k.b1 * z.s1 + k.b2 * z.s2)};
    den = {k.a0 + k.a1 * z.c1 + k.a2 * z.c2, -(k.a1 * z.s1 + k.a2 * z.s2)};
}

} // namespace Biquad
