/*
 * Turns a filter type, frequency, gain and Q into the six coefficients of one section, and
 * evaluates such sections on the unit circle at 48 kHz. designSection derives A, w0 and alpha
 * once, and the cases combine them; the coefficients stay unnormalised because a common factor
 * cancels in the numerator/denominator quotient. For a response, UnitDelay supplies the delay
 * terms, sectionParts the two polynomials, and the quotient can then be converted to decibels or
 * degrees. Nothing here keeps state between calls.
 */
#include "biquad.h"

#include <algorithm>
#include <cmath>

namespace Biquad {

// Entries are addressed by position: order 2 starts at 0, 3 at 1, 4 at 2, 5 at 4, 6 at 6, 7 at 9
// and 8 at 12, and the cascade table in crossover.cpp relies on these offsets. Odd orders also
// need a first-order section, which has no Q. For order 4 the two Qs multiply to 1.3066 * 0.5412 =
// 0.7071, the -3 dB point.
const float butterworthTwoQ[ButterworthCount] = {
    1.41421354f,                                     // order 2
    2.0f,                                            // 3
    2.61312604f, 1.08239222f,                        // 4
    3.23606801f, 1.23606801f,                        // 5
    3.86370325f, 1.41421354f, 1.03527617f,           // 6
    4.49395943f, 1.60387552f, 1.10991621f,           // 7
    5.12583113f, 1.79995251f, 1.20268977f, 1.01959121f, // 8
};

namespace {

constexpr double MinDesignHz = 1.0;
constexpr double MaxDesignHz = SampleRate / 2.0 - 1.0;
constexpr double MinQ = 0.05;

} // namespace

bool designSection(FilterType::SectionType type, float freqHz, float gainDb, float q,
                   std::uint8_t tableIndex, BiquadCoeffs &out)
{
    using FilterType::SectionType;
    const auto code = static_cast<std::uint8_t>(type);
    // The enum can hold any byte and the switch below has no default, so an undefined value would
    // otherwise come out as a unity section reported as success.
    if (code > static_cast<std::uint8_t>(SectionType::AllPass2b))
        return false;
    const bool tableType = type == SectionType::LowPassButterworth || type == SectionType::HighPassButterworth;
    if (tableType && tableIndex >= ButterworthCount)
        return false;

    // At or past Nyquist (or at DC) the designs put a pole on the unit circle
    // and the response turns 0/0.
    const double f = std::clamp(double(freqHz), MinDesignHz, MaxDesignHz);
    // Peaking and shelf sections reach A squared, hence 40 and not 20: for 6 dB, A is 1.413 and
    // the linear gain 1.995.
    const double A = std::pow(10.0, double(gainDb) / 40.0);
    const double w0 = 2.0 * Pi * f / SampleRate;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    // Written so that a NaN q falls to MinQ too, as zero and negative values do; the divisor is
    // then 0.1.
    double alpha = s / (2.0 * (q >= MinQ ? double(q) : MinQ));
    // The table already holds 2Q, so it replaces the whole divisor and q is ignored.
    if (tableType)
        alpha = s / double(butterworthTwoQ[tableIndex]);
    else if (type == SectionType::LowPassBessel || type == SectionType::HighPassBessel)
        alpha = s / double(BesselTwoQ);
    const double sA = std::sqrt(A);

    BiquadCoeffs k;
    switch (type) {
    case SectionType::Unity:
        break;
    case SectionType::Peaking:
        k = {1 + alpha / A, -2 * c, 1 - alpha / A, 1 + alpha * A, -2 * c, 1 - alpha * A};
        break;
    case SectionType::LowShelf:
        k = {(A + 1) + (A - 1) * c + 2 * sA * alpha, -2 * ((A - 1) + (A + 1) * c),
             (A + 1) + (A - 1) * c - 2 * sA * alpha, A * ((A + 1) - (A - 1) * c + 2 * sA * alpha),
             2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - 2 * sA * alpha)};
        break;
    case SectionType::HighShelf:
        k = {(A + 1) - (A - 1) * c + 2 * sA * alpha, 2 * ((A - 1) - (A + 1) * c),
             (A + 1) - (A - 1) * c - 2 * sA * alpha, A * ((A + 1) + (A - 1) * c + 2 * sA * alpha),
             -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - 2 * sA * alpha)};
        break;
    case SectionType::LowPass:
    case SectionType::LowPassButterworth:
    case SectionType::LowPassBessel:
        k = {1 + alpha, -2 * c, 1 - alpha, (1 - c) / 2, 1 - c, (1 - c) / 2};
        break;
    case SectionType::HighPass:
    case SectionType::HighPassButterworth:
    case SectionType::HighPassBessel:
        k = {1 + alpha, -2 * c, 1 - alpha, (1 + c) / 2, -(1 + c), (1 + c) / 2};
        break;
    case SectionType::HighPass1:
        k = {1 + c + s, s - c - 1, 0, 1 + c, -(1 + c), 0};
        break;
    // First-order sections leave a2 and b2 at zero. At DC both coefficient sums are 2s, so the
    // low-pass gain there is exactly 1.
    case SectionType::LowPass1:
        k = {1 + c + s, s - c - 1, 0, s, s, 0};
        break;
    case SectionType::AllPass1: {
        const double p = std::exp(-w0);
        // The numerator is the denominator reversed, which keeps the magnitude at 1 and moves only
        // the phase.
        k = {1, -p, 0, -p, 1, 0};
        break;
    }
    case SectionType::AllPass2:
    case SectionType::AllPass2b:
        k = {1 + alpha, -2 * c, 1 - alpha, 1 - alpha, -2 * c, 1 + alpha};
        break;
    case SectionType::BandPass:
        k = {1 + alpha, -2 * c, 1 - alpha, alpha, 0, -alpha};
        break;
    case SectionType::Notch:
        k = {1 + alpha, -2 * c, 1 - alpha, 1, -2 * c, 1};
        break;
    }
    out = k;
    return true;
}

FilterType::SectionType sectionTypeOf(std::uint8_t bandType)
{
    using FilterType::SectionType;
    static const SectionType map[8] = {
        SectionType::Peaking,  SectionType::LowShelf, SectionType::HighShelf, SectionType::AllPass1,
        SectionType::AllPass2, SectionType::BandPass, SectionType::Notch,     SectionType::AllPass2b,
    };
    // Bytes above 7 fall back to peaking. No entry is a Butterworth type, so a band needs no table
    // index.
    return bandType < 8 ? map[bandType] : SectionType::Peaking;
}

UnitDelay::UnitDelay(double freqHz)
{
    const double w = 2.0 * Pi * freqHz / SampleRate;
    c1 = std::cos(w);
    s1 = std::sin(w);
    // Double-angle identities save two trigonometric calls. At 12000 Hz, w is a quarter turn: c1 =
    // 0 and s1 = 1 give c2 = -1 and s2 = 0.
    c2 = 2.0 * c1 * c1 - 1.0;
    s2 = 2.0 * s1 * c1;
}

std::complex<double> sectionResponse(const BiquadCoeffs &k, float freqHz)
{
    std::complex<double> num, den;
    sectionParts(k, UnitDelay(double(freqHz)), num, den);
    // Plain quotient, no scaling: the denominators here are of order 1.
    const double d = den.real() * den.real() + den.imag() * den.imag();
    return {(num.real() * den.real() + num.imag() * den.imag()) / d,
            (num.imag() * den.real() - num.real() * den.imag()) / d};
}

double magnitudeDb(double re, double im)
{
    // A zero response gives minus infinity, as no floor is applied here.
    return 20.0 * std::log10(std::hypot(re, im));
}

double phaseDegrees(std::complex<double> h)
{
    return std::atan2(h.imag(), h.real()) * 180.0 / Pi;
}

} // namespace Biquad
