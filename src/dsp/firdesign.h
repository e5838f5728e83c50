#pragma once

#include <cstdint>
#include <vector>

// Windowed-sinc FIR design at 48 kHz and the magnitude response of any
// coefficient set on the logarithmic grid.
namespace FirDesign {

constexpr int MaxOrder = 1024;
constexpr int MaxTaps = MaxOrder + 1;

// Design kind: the FIR page's FirType minus one.
enum Kind : std::uint8_t {
    LowPass = 0,
    HighPass = 1,
    BandPass = 2,
    BandStop = 3,
};

struct FirParams
{
    float freq1 = 99.0f;       // Hz: cutoff, or lower band edge
    float freq2 = 99.0f;       // Hz: upper band edge
    std::uint8_t window = 0;   // FirWindow code; 7 is the sine window, 8+ keep h as the window
    std::uint8_t kind = 0;     // Kind; 4+ leave the window values as the coefficients
    float attenuation = 0.0f;  // dB, Kaiser window only
    int order = 256;           // M: the design has M + 1 taps
};

// Kaiser beta of a stop-band attenuation in dB.
float kaiserBeta(float attenuationDb);

// Two-term Kaiser window: I0 is replaced by 1 + (x/2)^2.
double kaiserWeight(int n, int M, double beta);

// Taper length E of the Tukey window: (M - 1) / 10 in integer division.
int taperLength(int order);

// Writes h[0..M]; the window values of that design go to windowOut[0..M] when
// given. An order outside 0..1024 writes nothing and returns false. Only an
// even order has a centre tap; an odd order gets no centre overwrite.
bool firHandle(const FirParams &params, double *h, double *windowOut = nullptr);

// Level in dB of h[0..taps-1] at a whole-hertz frequency (minus infinity for
// a zero response, such as no taps at all).
double responseDb(const double *h, int taps, int frequencyHz);

// The response on grid j = 0..steps: freq[j] = LogGrid::gridFrequency(steps, j)
// and db[j] = responseDb at trunc(freq[j]), equal to it within rounding.
void gridResponse(const double *h, int taps, int steps, std::vector<float> &freq, std::vector<double> &db);

} // namespace FirDesign
