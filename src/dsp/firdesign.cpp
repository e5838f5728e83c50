/*
 * Designs windowed-sinc FIR coefficients and evaluates the level in dB of any coefficient set.
 * firHandle first writes the window into h, then multiplies each tap by the ideal impulse response
 * around M/2, so both steps share one buffer. gridResponse reduces its frequency grid to
 * whole-hertz values and picks a cosine recurrence for symmetric sets of odd length or a complex
 * Horner evaluation for the rest; responseDb uses the latter directly. Nothing is kept between
 * calls except two grids, which are built once and then only copied.
 */
#include "firdesign.h"

#include "loggrid.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace FirDesign {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double SampleRate = 48000.0;

// The order of the codes matters: windowValue takes anything above Sine as a request to keep the
// buffer and reaches Sine itself through its default case, so a code added at the end needs both
// changed.
enum Window : std::uint8_t {
    Rectangular = 0,
    Tukey = 1,
    Triangular = 2,
    Hanning = 3,
    Hamming = 4,
    Blackman = 5,
    Kaiser = 6,
    Sine = 7,
};

double windowValue(std::uint8_t window, int n, int M, int E, double beta, double previous)
{
    if (window > Sine)
        return previous;
    if (M == 0)
        return 1.0; // a single tap is its own centre
    const double x = double(n) / M;
    switch (window) {
    case Rectangular:
        return 1.0;
    case Tukey:
        // Dividing by E + 1 lets the flat part follow the ramp directly. For M = 256, E is 25: tap
        // 0 is 0, tap 25 about 0.996 and tap 26 is 1. The far end mirrors this from tap 231 on.
        if (n <= E)
            return 0.5 * (1.0 - std::cos(Pi * n / (E + 1)));
        if (n >= M - E)
            return 0.5 * (1.0 - std::cos(Pi * (M - n) / (E + 1)));
        return 1.0;
    case Triangular:
        return 1.0 - std::abs(1.0 - 2.0 * x);
    case Hanning:
        return 0.5 * (1.0 - std::cos(2.0 * Pi * x));
    case Hamming:
        return 0.54 - 0.46 * std::cos(2.0 * Pi * x);
    case Blackman:
        return 0.42 - 0.5 * std::cos(2.0 * Pi * x) + 0.08 * std::cos(4.0 * Pi * x);
    case Kaiser:
        return kaiserWeight(n, M, beta);
    default:
        return std::sin(Pi * x);
    }
}

// Ideal response of a tap m = n - M/2 != 0 away from the centre.
double idealTap(std::uint8_t kind, double m, double w1, double w2)
{
    const double pm = Pi * m;
    switch (kind) {
    case LowPass:
        return std::sin(w1 * m) / pm;
    case HighPass:
        return -std::sin(w1 * m) / pm;
    case BandPass:
        return (std::sin(w2 * m) - std::sin(w1 * m)) / pm;
    default:
        // The sin(pm) term is the all-pass part. It vanishes, up to rounding, at the whole m of
        // even orders but is plus or minus 1 at the half-integer m of odd orders.
        return (std::sin(pm) - std::sin(w2 * m) + std::sin(w1 * m)) / pm;
    }
}

// The ideal response at m = 0, where idealTap would divide 0 by 0. HighPass includes the 1 of the
// unit impulse from which the low-pass is subtracted: at 12000 Hz w1 is Pi / 2, so LowPass and
// HighPass both give 0.5.
double centreTap(std::uint8_t kind, double w1, double w2)
{
    switch (kind) {
    case LowPass:
        return w1 / Pi;
    case HighPass:
        return 1.0 - w1 / Pi;
    case BandPass:
        return (w2 - w1) / Pi;
    default:
        return 1.0 - (w2 - w1) / Pi;
    }
}

double radians(int frequencyHz)
{
    return 2.0 * Pi * frequencyHz / SampleRate;
}

double levelDb(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

// Points evaluated side by side, so that the recurrences pipeline and vectorise.
// The cosine recurrence carries little state per point and gains from a wide
// block; the complex one spills beyond eight.
constexpr int Block = 8;
constexpr int CosineBlock = 64;

// Any coefficients: Horner's rule in e^(-jw), which is the sum of
// h[k] e^(-jkw) with the rotation applied once per tap.
void generalLevels(const double *h, int taps, const int *freqHz, int count, double *out)
{
    for (int start = 0; start < count; start += Block) {
        const int m = std::min(Block, count - start);
        double ur[Block], ui[Block], re[Block], im[Block];
        // The last block is filled up with 0 rad so that the inner loops keep a fixed length; only
        // the first m results are copied out.
        for (int i = 0; i < Block; ++i) {
            const double w = i < m ? radians(freqHz[start + i]) : 0.0;
            ur[i] = std::cos(w);
            ui[i] = -std::sin(w);
            re[i] = taps > 0 ? h[taps - 1] : 0.0;
            im[i] = 0.0;
        }
        for (int k = taps - 2; k >= 0; --k) {
            const double hk = h[k];
            for (int i = 0; i < Block; ++i) {
                // The new real part waits in r because the imaginary part still needs the old
                // re[i].
                const double r = re[i] * ur[i] - im[i] * ui[i] + hk;
                im[i] = re[i] * ui[i] + im[i] * ur[i];
                re[i] = r;
            }
        }
        for (int i = 0; i < m; ++i)
            out[start + i] = levelDb(std::hypot(re[i], im[i]));
    }
}

// A symmetric filter of odd length N = 2L + 1 has |H| = |h[L] + sum 2 h[L-k] cos(kw)|;
// the cosine sum runs by Clenshaw's recurrence.
void symmetricLevels(const double *h, int taps, const int *freqHz, int count, double *out)
{
    const int L = (taps - 1) / 2;
    std::vector<double> c(size_t(L) + 1);
    // c[k] folds the two taps at distance k from the centre into one cosine weight. For h = {1, 2,
    // 1} this gives c = {2, 2}, and the level at 0 Hz is that of 2 + 2 = 4, the sum of the taps.
    c[0] = h[L];
    for (int k = 1; k <= L; ++k)
        c[size_t(k)] = h[L - k] + h[L + k];

    for (int start = 0; start < count; start += CosineBlock) {
        const int m = std::min(CosineBlock, count - start);
        double x2[CosineBlock], b1[CosineBlock], b2[CosineBlock];
        for (int i = 0; i < CosineBlock; ++i) {
            x2[i] = i < m ? 2.0 * std::cos(radians(freqHz[start + i])) : 0.0;
            b1[i] = 0.0;
            b2[i] = 0.0;
        }
        for (int k = L; k >= 1; --k) {
            const double ck = c[size_t(k)];
            for (int i = 0; i < CosineBlock; ++i) {
                const double b = ck + x2[i] * b1[i] - b2[i];
                b2[i] = b1[i];
                b1[i] = b;
            }
        }
        for (int i = 0; i < m; ++i)
            out[start + i] = levelDb(std::abs(c[0] + 0.5 * x2[i] * b1[i] - b2[i]));
    }
}

// Symmetric up to rounding: the designs mirror their windows and sines only
// to the last bit.
bool isSymmetric(const double *h, int taps)
{
    if (taps % 2 == 0)
        return false;
    double largest = 0.0;
    for (int k = 0; k < taps; ++k)
        largest = std::max(largest, std::abs(h[k]));
    const double tolerance = 1e-12 * largest;
    for (int k = 0; k < taps / 2; ++k) {
        // Written as a negated comparison so that a NaN difference counts as asymmetric. A set of
        // zeros has tolerance 0 and still passes.
        if (!(std::abs(h[k] - h[taps - 1 - k]) <= tolerance))
            return false;
    }
    return true;
}

std::vector<float> makeGrid(int steps)
{
    std::vector<float> f(size_t(steps) + 1);
    for (int j = 0; j <= steps; ++j)
        f[size_t(j)] = LogGrid::gridFrequency(steps, j);
    return f;
}

// The two grids the view uses are built once.
void gridOf(int steps, std::vector<float> &freq)
{
    static std::once_flag once;
    static std::vector<float> fir;
    static std::vector<float> resize;
    // call_once lets several threads ask for their first grid at the same time; afterwards the
    // vectors are only read.
    std::call_once(once, [] {
        fir = makeGrid(LogGrid::FirSteps);
        resize = makeGrid(LogGrid::FirResizeSteps);
    });
    if (steps == LogGrid::FirSteps)
        freq = fir;
    else if (steps == LogGrid::FirResizeSteps)
        freq = resize;
    else
        freq = makeGrid(std::max(steps, 0));
}

} // namespace

float kaiserBeta(float attenuationDb)
{
    const double a = attenuationDb;
    if (a > 50.0)
        return float(0.1102 * (a - 8.7));
    // The lower bound keeps the base of pow from going negative. At exactly 21 dB the formula
    // gives 0, so it joins the rectangular case below without a step.
    if (a >= 21.0)
        return float(0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0));
    return 0.0f;
}

double kaiserWeight(int n, int M, double beta)
{
    if (M == 0)
        return 1.0;
    const double t = 2.0 * n / M - 1.0;
    // Rounding must not push the root's argument below zero. s runs from 0 at both ends to 1 in
    // the centre, so with beta = 2 the weight rises from 0.5 to 1.
    const double s = std::sqrt(std::max(0.0, 1.0 - t * t));
    const double half = beta * s / 2.0;
    return (1.0 + half * half) / (1.0 + beta * beta / 4.0);
}

int taperLength(int order)
{
    return (order - 1) / 10;
}

bool firHandle(const FirParams &params, double *h, double *windowOut)
{
    const int M = params.order;
    if (M < 0 || M > MaxOrder)
        return false;
    const double beta = params.window == Kaiser ? double(kaiserBeta(params.attenuation)) : 0.0;
    const double w1 = Pi * params.freq1 / 24000.0;
    const double w2 = Pi * params.freq2 / 24000.0;
    const int E = taperLength(M);

    for (int n = 0; n <= M; ++n) {
        // h[n] is also an input here: for window codes above Sine the caller must have filled
        // h[0..M] with the window beforehand.
        h[n] = windowValue(params.window, n, M, E, beta, h[n]);
        if (windowOut)
            windowOut[n] = h[n];
    }
    if (params.kind > BandStop)
        return true;

    const double half = M / 2.0;
    // windowOut was filled in the loop before, so it holds the bare window without the sinc. For
    // odd orders m is never 0 and this loop finishes the design.
    for (int n = 0; n <= M; ++n) {
        const double m = n - half;
        if (m != 0.0)
            h[n] *= idealTap(params.kind, m, w1, w2);
    }
    // The loop skipped this tap, which is assigned rather than multiplied; the computed windows
    // are all 1 at the centre.
    if (M % 2 == 0)
        h[M / 2] = centreTap(params.kind, w1, w2);
    return true;
}

double responseDb(const double *h, int taps, int frequencyHz)
{
    double level = 0.0;
    generalLevels(h, std::clamp(taps, 0, MaxTaps), &frequencyHz, 1, &level);
    return level;
}

void gridResponse(const double *h, int taps, int steps, std::vector<float> &freq, std::vector<double> &db)
{
    taps = std::clamp(taps, 0, MaxTaps);
    gridOf(steps, freq);
    db.resize(freq.size());

    // Neighbouring points below about 475 Hz share their whole-hertz frequency.
    std::vector<int> distinct;
    std::vector<int> slot(freq.size());
    distinct.reserve(freq.size());
    // Because the grid ascends, comparing with the last entry is enough to find repeats. Points at
    // 20.0, 20.3 and 21.1 Hz give distinct = {20, 21} and slot = {0, 0, 1}; freq itself keeps the
    // fractions.
    for (size_t j = 0; j < freq.size(); ++j) {
        const int F = int(freq[j]);
        if (distinct.empty() || distinct.back() != F)
            distinct.push_back(F);
        slot[j] = int(distinct.size()) - 1;
    }

    std::vector<double> levels(distinct.size());
    if (taps > 0 && isSymmetric(h, taps))
        symmetricLevels(h, taps, distinct.data(), int(distinct.size()), levels.data());
    else
        generalLevels(h, taps, distinct.data(), int(distinct.size()), levels.data());
    for (size_t j = 0; j < freq.size(); ++j)
        db[j] = levels[size_t(slot[j])];
}

} // namespace FirDesign
