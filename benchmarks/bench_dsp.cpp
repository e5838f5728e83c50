/*
 * Times the numeric work behind equaliser and FIR curves, with no window or device involved. Two
 * of the benchmarks share one parametric test curve, while the FIR and graphic-EQ ones build their
 * own input. Input is prepared before the timed loop, so only the calculation counts. Results go
 * into objects that outlive the iterations, so storage they keep can be reused instead of being
 * allocated on each pass.
 */
#include "eqcurve.h"
#include "firdesign.h"
#include "geqresponse.h"
#include "loggrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Fifteen parametric bands of mixed types and both crossovers at their
// steepest: four sections each.
CurveData busyCurve()
{
    CurveData curve;
    curve.bandNum = 15;
    const float freqs[15] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000};
    for (int i = 0; i < 15; ++i) {
        EqBand &b = curve.band[size_t(i)];
        b.freq = std::uint32_t(freqs[i]);
        // Gains repeat every seven bands in steps of 2.5: band 0 gets -7.5, band 3 gets 0 and band
        // 6 gets +7.5.
        b.gain = float((i % 7) - 3) * 2.5f;
        b.q = 0.7f + 0.3f * float(i % 4);
        b.type = std::uint8_t(i == 0 ? 1 : i == 14 ? 2 : 0);
    }
    curve.lowCut = {30, 1, 48, 0};     // Linkwitz-Riley 48 dB/oct
    curve.highCut = {18000, 2, 48, 0}; // Butterworth 48 dB/oct
    return curve;
}

void BM_EqCurve(benchmark::State &state)
{
    const CurveData curve = busyCurve();
    // The registration below runs this once with 0 (false) and once with 1 (true).
    const bool phaseMode = state.range(0) != 0;
    CurveResponse out;
    for (auto _ : state) {
        EqResponse::computeCurve(curve, phaseMode, true, out);
        // Makes the result count as used, so the compiler cannot drop the calculation.
        benchmark::DoNotOptimize(out.sumDb.data());
    }
    state.counters["points"] = double(out.freq.size());
}
BENCHMARK(BM_EqCurve)->Arg(0)->Arg(1)->ArgName("phase")->Unit(benchmark::kMicrosecond);

void BM_EqLiveCurve(benchmark::State &state)
{
    const CurveData curve = busyCurve();
    float live[CurveData::MaxBands] = {};
    CurveResponse out;
    for (auto _ : state) {
        EqResponse::computeLiveCurve(curve, live, out);
        benchmark::DoNotOptimize(out.bandDb[0].data());
    }
}
BENCHMARK(BM_EqLiveCurve)->Unit(benchmark::kMicrosecond);

// Design of order 512 (513 taps) and its response on the 4801-point grid.
void BM_FirDesignAndGrid(benchmark::State &state)
{
    FirDesign::FirParams params;
    params.kind = FirDesign::BandPass;
    params.freq1 = 300;
    params.freq2 = 3000;
    params.window = 6; // Kaiser
    params.attenuation = 60;
    params.order = 512;
    // firHandle receives a bare pointer without a length, so the buffer must already hold order +
    // 1 values, here 513.
    std::vector<double> h(FirDesign::MaxTaps, 1.0);
    std::vector<float> freq;
    std::vector<double> db;
    for (auto _ : state) {
        FirDesign::firHandle(params, h.data());
        FirDesign::gridResponse(h.data(), params.order + 1, LogGrid::FirSteps, freq, db);
        benchmark::DoNotOptimize(db.data());
    }
}
BENCHMARK(BM_FirDesignAndGrid)->Unit(benchmark::kMicrosecond);

// External coefficients take the general route: 600 taps without symmetry.
void BM_FirExternalGrid(benchmark::State &state)
{
    std::vector<double> h(600);
    // A sine that decays by a factor of e every 200 taps, so the first and last taps do not mirror
    // each other.
    for (size_t k = 0; k < h.size(); ++k)
        h[k] = std::sin(0.37 * double(k) + 0.1) * std::exp(-double(k) / 200.0);
    std::vector<float> freq;
    std::vector<double> db;
    for (auto _ : state) {
        FirDesign::gridResponse(h.data(), int(h.size()), LogGrid::FirSteps, freq, db);
        benchmark::DoNotOptimize(db.data());
    }
}
BENCHMARK(BM_FirExternalGrid)->Unit(benchmark::kMicrosecond);

// The chart's summed curve with 31 bands and both cuts at 18 sections.
void BM_GeqSumCurve(benchmark::State &state)
{
    ChartData data;
    data.count = 31;
    for (int j = 0; j < 31; ++j) {
        // Third-octave steps: j = 0 gives 20, j = 3 gives 40 and j = 30 gives 20480.
        data.F[j] = 20.0f * std::pow(2.0f, float(j) / 3.0f);
        data.G[j] = float((j % 9) - 4);
        data.Q[j] = 2.0f;
    }
    data.hpFreq = 40;
    data.lpFreq = 16000;
    const bool deqPass[GeqResponse::DeqFlags] = {true, true, true, true, true};
    GeqResponse::CutTable cuts;
    cuts.setCutTable(0, 1, 8, 0);
    cuts.setCutTable(1, 1, 8, 0);
    std::vector<GeqResponse::ChartPoint> out;
    for (auto _ : state) {
        GeqResponse::sumCurve(data, deqPass, cuts, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GeqSumCurve)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
