/*
 * Computes the response curves of an equaliser: levels per band, their sum with the crossovers,
 * and optionally phase. Both entry points design the bands, build one list of frequencies with
 * matching delay terms, then evaluate each section over that whole list. computeCurve honours the
 * bypass flags and adds the crossovers, while computeLiveCurve produces band levels alone.
 * Intermediate arrays live in a per-thread Scratch that the next call on the same thread
 * overwrites.
 */
#include "eqcurve.h"

#include "biquad.h"
#include "crossover.h"
#include "loggrid.h"

#include <algorithm>
#include <cmath>

namespace EqResponse {

namespace {

constexpr int GridPoints = LogGrid::EqSteps + 1;
constexpr double DbPerNeper = 10.0 / 2.302585092994046; // 10 log10(p) = DbPerNeper ln(p)

// e^(-jw) and e^(-2jw) of every evaluated point, one array per component so
// that the loops over points vectorise.
struct PointDelays
{
    // The four arrays must stay equal in length, and index p here belongs to index p of the
    // frequency list; c1.size() serves as the point count.
    std::vector<double> c1, s1, c2, s2;

    void clear()
    {
        c1.clear();
        s1.clear();
        c2.clear();
        s2.clear();
    }
    void append(const Biquad::UnitDelay &z)
    {
        c1.push_back(z.c1);
        s1.push_back(z.s1);
        c2.push_back(z.c2);
        s2.push_back(z.s2);
    }
};

struct GridTable
{
    std::array<float, GridPoints> freq;
    std::array<Biquad::UnitDelay, GridPoints> delay;
    GridTable()
    {
        for (int j = 0; j < GridPoints; ++j) {
            freq[size_t(j)] = LogGrid::gridFrequency(LogGrid::EqSteps, j);
            // Taken from the rounded float, so the delay belongs to exactly the frequency that is
            // reported.
            delay[size_t(j)] = Biquad::UnitDelay(double(freq[size_t(j)]));
        }
    }
};

const GridTable &grid()
{
    // Built on the first call and shared read-only afterwards; C++ guarantees that concurrent
    // first calls construct it once.
    static const GridTable table;
    return table;
}

// Per-thread work arrays, kept between calls so that a drag allocates nothing.
struct Scratch
{
    PointDelays z;
    std::vector<double> power;
    std::vector<double> cutPower;
    std::vector<double> level;
};

Scratch &scratch()
{
    // One instance per thread lets several threads compute curves without locking, but two
    // computations on one thread must not be interleaved.
    thread_local Scratch s;
    return s;
}

int bandCount(const CurveData &curve)
{
    // The cap protects the fixed arrays of MaxBands entries that are indexed by this count.
    return std::min<int>(curve.bandNum, CurveData::MaxBands);
}

// The grid with every band frequency that lies strictly between two grid
// points merged in, each distinct value once.
void buildPoints(const CurveData &curve, int count, std::vector<float> &freq, PointDelays &z)
{
    std::array<float, CurveData::MaxBands> extras;
    for (int i = 0; i < count; ++i)
        extras[size_t(i)] = float(curve.band[size_t(i)].freq);
    // Sorting lets a single pass over the grid merge the extras, and unique needs equal values to
    // be adjacent.
    std::sort(extras.begin(), extras.begin() + count);
    const int extraCount = int(std::unique(extras.begin(), extras.begin() + count) - extras.begin());

    const GridTable &g = grid();
    freq.clear();
    z.clear();
    int p = 0;
    for (int j = 0; j < GridPoints; ++j) {
        const float f = g.freq[size_t(j)];
        // p only moves forward, so each extra is considered once. Those above the last grid point
        // are never reached.
        for (; p < extraCount && extras[size_t(p)] < f; ++p) {
            // At j = 0 the extras lie below the grid and are dropped; testing j first also keeps
            // back() off an empty vector. An extra equal to a grid point is not below it, so it
            // arrives one step later and fails the second test. Between points 100 and 110, extras
            // 100 and 105 add only 105.
            if (j > 0 && extras[size_t(p)] > freq.back()) {
                freq.push_back(extras[size_t(p)]);
                z.append(Biquad::UnitDelay(double(extras[size_t(p)])));
            }
        }
        freq.push_back(f);
        z.append(g.delay[size_t(j)]);
    }
}

Biquad::UnitDelay delayAt(const PointDelays &z, size_t p)
{
    Biquad::UnitDelay d;
    d.c1 = z.c1[p];
    d.s1 = z.s1[p];
    d.c2 = z.c2[p];
    d.s2 = z.s2[p];
    return d;
}

// |H|^2 of one section at every point.
void sectionPower(const BiquadCoeffs &k, const PointDelays &z, double *power)
{
    std::complex<double> num, den;
    for (size_t p = 0; p < z.c1.size(); ++p) {
        Biquad::sectionParts(k, delayAt(z, p), num, den);
        // Squared magnitudes avoid a square root, and powerDb accounts for the square. The caller
        // provides room for one value per point.
        power[p] = std::norm(num) / std::norm(den);
    }
}

void addSectionPhase(const BiquadCoeffs &k, const PointDelays &z, double *phase)
{
    std::complex<double> num, den;
    for (size_t p = 0; p < z.c1.size(); ++p) {
        Biquad::sectionParts(k, delayAt(z, p), num, den);
        // Multiplying by the conjugate subtracts the denominator's angle without a division. Each
        // section is wrapped to within 180 degrees before it is added, so the total may go beyond:
        // two sections at -150 give -300.
        phase[p] += Biquad::phaseDegrees(num * std::conj(den));
    }
}

double powerDb(double power)
{
    const double db = DbPerNeper * std::log(power);
    // Zero power gives minus infinity and ends at the floor as well.
    return db > FloorDb ? db : FloorDb; // also catches NaN
}

void designBands(const CurveData &curve, int count, const float *gains, BiquadCoeffs *sections)
{
    for (int i = 0; i < count; ++i) {
        const EqBand &b = curve.band[size_t(i)];
        // Null gains select the stored gain of each band; otherwise gains must hold count values.
        // The table index of 0 goes unused, since sectionTypeOf returns no Butterworth type.
        Biquad::designSection(Biquad::sectionTypeOf(b.type), float(b.freq), gains ? gains[i] : b.gain, b.q, 0,
                              sections[i]);
    }
}

void sizeBandLevels(CurveResponse &out, int filled, size_t n)
{
    // Visits all MaxBands entries so that levels from an earlier call with more bands do not
    // linger.
    for (int i = 0; i < CurveData::MaxBands; ++i) {
        if (i < filled)
            out.bandDb[size_t(i)].resize(n);
        else
            out.bandDb[size_t(i)].clear();
    }
}

} // namespace

void computeCurve(const CurveData &curve, bool phaseMode, bool bandLevels, CurveResponse &out)
{
    const int count = bandCount(curve);
    BiquadCoeffs bands[CurveData::MaxBands];
    designBands(curve, count, nullptr, bands);

    // The sections of both crossovers that are applied, in one list.
    BiquadCoeffs cuts[2 * SectionList::Capacity];
    int cutCount = 0;
    auto appendCut = [&](const SectionList &list) {
        for (const BiquadCoeffs &k : list)
            cuts[cutCount++] = k;
    };
    const EqCut &lo = curve.lowCut;
    const EqCut &hi = curve.highCut;
    if (lo.off == 0)
        appendCut(Crossover::lowCutSections(lo.family, lo.slope, float(lo.freq)));
    if (hi.off == 0)
        appendCut(Crossover::highCutSections(hi.family, hi.slope, float(hi.freq)));

    Scratch &s = scratch();
    buildPoints(curve, count, out.freq, s.z);
    const size_t n = out.freq.size();
    // Zero dB and zero degrees are the neutral start for the additions below. Without phaseMode
    // the phase stays all zero but keeps its full length.
    out.sumDb.assign(n, 0.0);
    out.phaseDeg.assign(n, 0.0);
    sizeBandLevels(out, bandLevels ? count : 0, n);
    s.power.resize(n);
    s.level.resize(n);

    // A bypassed curve keeps its band levels and its crossovers, but neither
    // its summed level nor its phase holds a band.
    const bool bandsInSum = curve.bypass == 0;
    for (int i = 0; i < count; ++i) {
        // Without bandLevels the output vectors are empty, so each band's level goes to the
        // scratch array and is overwritten by the next band.
        double *level = bandLevels ? out.bandDb[size_t(i)].data() : s.level.data();
        if (curve.band[size_t(i)].bypass != 0) {
            // A bypassed band shows as a flat 0 dB line and adds nothing to sum or phase.
            std::fill(level, level + n, 0.0);
            continue;
        }
        if (!bandLevels && !bandsInSum)
            continue;
        sectionPower(bands[i], s.z, s.power.data());
        for (size_t p = 0; p < n; ++p)
            level[p] = powerDb(s.power[p]);
        if (!bandsInSum)
            continue;
        // Adding decibels multiplies the responses of the bands in series.
        for (size_t p = 0; p < n; ++p)
            out.sumDb[p] += level[p];
        if (phaseMode)
            addSectionPhase(bands[i], s.z, out.phaseDeg.data());
    }

    if (cutCount > 0) {
        s.cutPower.assign(n, 1.0);
        for (int c = 0; c < cutCount; ++c) {
            sectionPower(cuts[c], s.z, s.power.data());
            // Multiplying powers first needs one logarithm per point for the whole cascade and
            // applies the floor once: 0.5 * 0.5 = 0.25, or -6.02 dB.
            for (size_t p = 0; p < n; ++p)
                s.cutPower[p] *= s.power[p];
            if (phaseMode)
                addSectionPhase(cuts[c], s.z, out.phaseDeg.data());
        }
        for (size_t p = 0; p < n; ++p)
            out.sumDb[p] += powerDb(s.cutPower[p]);
    }
}

void computeLiveCurve(const CurveData &curve, const float *liveGain, CurveResponse &out)
{
    const int count = bandCount(curve);
    BiquadCoeffs bands[CurveData::MaxBands];
    // A null liveGain falls back to the stored gains.
    designBands(curve, count, liveGain, bands);

    Scratch &s = scratch();
    buildPoints(curve, count, out.freq, s.z);
    const size_t n = out.freq.size();
    // Emptied so that no sum or phase of an earlier computeCurve remains beside the new levels.
    out.sumDb.clear();
    out.phaseDeg.clear();
    sizeBandLevels(out, count, n);
    s.power.resize(n);

    // Every counted band is evaluated, whatever its bypass flag.
    for (int i = 0; i < count; ++i) {
        sectionPower(bands[i], s.z, s.power.data());
        double *level = out.bandDb[size_t(i)].data();
        for (size_t p = 0; p < n; ++p)
            level[p] = powerDb(s.power[p]);
    }
}

} // namespace EqResponse
