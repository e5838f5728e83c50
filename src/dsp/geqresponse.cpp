#include "geqresponse.h"

#include <algorithm>
#include <cmath>

namespace GeqResponse {

namespace {

constexpr double MinQ = 0.05;
constexpr double MaxRatio = 1e9;

// Section Q values by family (1..3) and order (1..8); unused places are 0.
const double sectionQ[3][8][CutPlaces] = {
    {
        {0.28, 0.89},
        {0.36, 0.84, 1.02, 0.79},
        {0.36, 0.84, 1.02, 0.79, 0.847, 1.186},
        {0.36, 0.84, 1.02, 0.79, 0.678, 0.678, 1.286, 1.78},
        {0.36, 0.84, 1.02, 0.79, 0.678, 0.678, 1.286, 1.78, 0.847},
        {0.36, 0.508, 0.508, 0.593, 0.593, 0.593, 0.763, 0.847, 0.932, 1.102, 1.441, 1.695, 1.949, 2.627},
        {0.36, 0.508, 0.508, 0.593, 0.593, 0.593, 0.763, 0.678, 0.847, 0.847, 1.017, 1.208, 1.441, 1.78, 2.119,
         2.62},
        {0.36, 0.508, 0.508, 0.593, 0.593, 0.593, 0.593, 0.72, 0.795, 0.678, 0.731, 0.961, 1.186, 1.383, 1.697,
         1.949, 2.373, 3.22},
    },
    {
        {0.339, 0.508, 0.847},
        {0.339, 0.508, 0.847, 0.932},
        {0.339, 0.508, 0.508, 0.678, 0.763},
        {0.339, 0.508, 0.508, 0.678, 0.763, 0.847, 0.847, 0.932},
        {0.339, 0.508, 0.508, 0.678, 0.763, 0.847, 0.847, 0.932, 0.932, 1.102, 1.356},
        {0.424, 0.508, 0.593, 0.593, 0.593, 0.593, 0.678, 0.847, 0.932, 1.102, 0.972, 0.678},
        {0.424, 0.508, 0.593, 0.593, 0.593, 0.593, 0.678, 0.847, 0.932, 1.102, 0.972, 0.678, 0.678, 0.763},
        {0.424, 0.508, 0.593, 0.593, 0.593, 0.593, 0.678, 0.847, 0.932, 1.102, 0.972, 0.678, 0.678, 0.763, 0.763,
         0.763},
    },
    {
        {0.339, 0.339, 0.593},
        {0.339, 0.339, 0.593, 0.932},
        {0.508, 0.508, 0.508, 0.678, 0.763, 0.932},
        {0.508, 0.508, 0.678, 0.763, 0.763, 0.763, 0.932, 0.763},
        {0.508, 0.508, 0.593, 0.593, 0.678, 0.763, 0.932, 1.017, 1.102},
        {0.508, 0.508, 0.593, 0.593, 0.678, 0.678, 0.678, 0.763, 0.932, 1.186, 1.441, 1.864},
        {0.508, 0.508, 0.847, 0.847, 0.763, 0.763, 0.678, 0.593, 0.593, 0.593, 0.678, 1.356, 1.441, 1.78},
        {0.508, 0.508, 0.593, 0.593, 0.593, 0.593, 0.593, 0.508, 0.763, 0.763, 0.957, 1.096, 1.231, 1.475, 1.61,
         1.78, 2.104},
    },
};

double safeQ(float q)
{
    return q >= MinQ ? double(q) : MinQ;
}

// f / fc held finite: a corner at 0 Hz, or an infinite or undefined ratio,
// gives a ratio far beyond every corner.
double ratio(double num, double den)
{
    const double x = std::abs(num / den);
    return x <= MaxRatio ? x : MaxRatio;
}

float levelOf(double power)
{
    return float(10.0 * std::log10(power));
}

// |H|^2 of a shelf at ratio x: H = A (A - x^2 + j sqrt(A) x / Q) / (1 - A x^2 + j sqrt(A) x / Q),
// whose real and imaginary parts are the shelf's Re and Im.
double shelfPower(double x, float q, float A)
{
    const double Q = safeQ(q);
    const double a = A;
    const double p = a - x * x;
    const double r = 1 - a * x * x;
    const double s = a * x * x / (Q * Q);
    return a * a * (p * p + s) / (r * r + s);
}

// |H|^2 of a peaking band: H = (1 - x^2 + j x A / Q) / (1 - x^2 + j x / (A Q)).
double peakPower(double x, float q, float A)
{
    const double Q = safeQ(q);
    const double a = A;
    const double v = (1 - x) * (1 + x);
    const double b = x * a / Q;
    const double c = x / (a * Q);
    return (v * v + b * b) / (v * v + c * c);
}

// 1 / |1 - u^2 + j u / q|^2 of a second-order section.
double sectionPower(double u, double q)
{
    const double v = 1 - u * u;
    return 1.0 / (v * v + (u / q) * (u / q));
}

// Sum of the levels of a row's non-zero places, taken as one product. Each
// factor is at least about 1e-36 (u held to 1e9), so the product of 18 of
// them stays far above the smallest double only while few are that deep:
// the levels are summed in parts whenever the product runs low.
double rowDb(const std::array<double, CutPlaces> &row, double u)
{
    double sum = 0.0;
    double product = 1.0;
    for (double q : row) {
        if (q == 0.0)
            continue;
        product *= sectionPower(u, q);
        if (product < 1e-200) {
            sum += 10.0 * std::log10(product);
            product = 1.0;
        }
    }
    return sum + 10.0 * std::log10(product);
}

float gridFrequency(int i, int stepsPerBase, double divisor)
{
    const double base = std::trunc(std::pow(2.0, i / stepsPerBase)) * 15.625;
    const float f = float(base * std::pow(2.0, (i % stepsPerBase) / divisor));
    return f >= 20000.0f ? 20000.0f : f;
}

float amplitudeOf(const ChartData &data, const bool (&deqPass)[DeqFlags], int j)
{
    const bool useGain = j >= DeqFlags || deqPass[j];
    return useGain ? float(std::pow(10.0, data.G[j] / 40.0)) : 1.0f;
}

int heldCount(const ChartData &data)
{
    return std::clamp(data.count, 0, ChartData::MaxBands);
}

// |H|^2 of band j at f; its level is 10 log10 of it.
double bandPower(const ChartData &data, int j, float A, float f)
{
    switch (data.type[j]) {
    case 1:
        return shelfPower(ratio(f, data.F[j]), data.Q[j], A);
    case 2:
        return shelfPower(ratio(data.F[j], f), data.Q[j], A);
    case 3:
        return peakPower(ratio(f, data.F[j]), data.Q[j], 1.0f);
    default:
        return peakPower(ratio(f, data.F[j]), data.Q[j], A);
    }
}

float bandLevel(const ChartData &data, int j, float A, float f)
{
    return levelOf(bandPower(data, j, A, f));
}

} // namespace

float peakDb(float f, float fc, float q, float A)
{
    return levelOf(peakPower(ratio(f, fc), q, A));
}

float lowShelfDb(float f, float fc, float q, float A)
{
    return levelOf(shelfPower(ratio(f, fc), q, A));
}

float highShelfDb(float f, float fc, float q, float A)
{
    return levelOf(shelfPower(ratio(fc, f), q, A));
}

float highPassDb(float f, float fc, float q)
{
    return float(10.0 * std::log10(sectionPower(ratio(fc, f), safeQ(q))));
}

float lowPassDb(float f, float fc, float q)
{
    return float(10.0 * std::log10(sectionPower(ratio(f, fc), safeQ(q))));
}

float bandGridFrequency(int i)
{
    return gridFrequency(i, 24, 20.0);
}

float sumGridFrequency(int i)
{
    return gridFrequency(i, 72, 72.0);
}

bool decodeChartCutType(int code, int &family, int &order)
{
    if (code < 0 || code > 23)
        return false;
    family = code / 8 + 1;
    order = code % 8 + 1;
    return true;
}

float bandResponseDb(const ChartData &data, const bool (&deqPass)[DeqFlags], int j, float f)
{
    if (j < 0 || j >= ChartData::MaxBands)
        return 0.0f;
    return bandLevel(data, j, amplitudeOf(data, deqPass, j), f);
}

void CutTable::setCutTable(int side, int family, int order, int bypass)
{
    if (side != 0 && side != 1)
        return;
    std::array<double, CutPlaces> &row = side == 0 ? hpSectionQ : lpSectionQ;
    if (bypass == 1) {
        row.fill(0.0);
        return;
    }
    if (family < 1 || family > 3 || order < 0 || order > 8)
        return;
    row.fill(0.0);
    if (order > 0)
        std::copy(sectionQ[family - 1][order - 1], sectionQ[family - 1][order - 1] + CutPlaces, row.begin());
}

float CutTable::cutResponseDb(float f, double hpFreq, double lpFreq) const
{
    return float(rowDb(hpSectionQ, ratio(hpFreq, f)) + rowDb(lpSectionQ, ratio(f, lpFreq)));
}

void bandCurve(const ChartData &data, const bool (&deqPass)[DeqFlags], int j, std::vector<ChartPoint> &out)
{
    out.clear();
    if (j < 0 || j >= ChartData::MaxBands)
        return;
    const float A = amplitudeOf(data, deqPass, j);
    for (int i = BandGridFirst; i <= BandGridLast; ++i) {
        const float f = bandGridFrequency(i);
        out.push_back({f, bandLevel(data, j, A, f)});
    }
}

void sumCurve(const ChartData &data, const bool (&deqPass)[DeqFlags], const CutTable &cuts, std::vector<ChartPoint> &out)
{
    out.clear();
    const int count = heldCount(data);
    float amplitude[ChartData::MaxBands];
    for (int j = 0; j < count; ++j)
        amplitude[j] = amplitudeOf(data, deqPass, j);
    // The bands' levels add up as the product of their powers, which saves a
    // logarithm per band; the product is taken apart before it leaves the
    // range of a double.
    for (int i = SumGridFirst; i <= SumGridLast; ++i) {
        const float f = sumGridFrequency(i);
        double level = cuts.cutResponseDb(f, data.hpFreq, data.lpFreq);
        double product = 1.0;
        for (int j = 0; j < count; ++j) {
            product *= bandPower(data, j, amplitude[j], f);
            if (!(product > 1e-150 && product < 1e150)) {
                level += 10.0 * std::log10(product);
                product = 1.0;
            }
        }
        out.push_back({f, float(level + 10.0 * std::log10(product))});
    }
}

} // namespace GeqResponse
