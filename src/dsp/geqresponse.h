#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The graphic-EQ chart's display block.
struct ChartData
{
    static constexpr int MaxBands = 31;
    float F[MaxBands] = {};        // Hz
    float G[MaxBands] = {};        // dB
    float Q[MaxBands] = {};
    std::int32_t type[MaxBands] = {}; // 1 low shelf, 2 high shelf, 3 flat, other peaking
    double hpFreq = 0.0;
    double lpFreq = 0.0;
    double hpOrder = 0.0;
    double lpOrder = 0.0;
    std::int32_t hpBypass = 0;
    std::int32_t lpBypass = 0;
    std::int32_t hpFamily = 0;
    std::int32_t lpFamily = 0;
    std::int32_t count = 0;        // bands in use; -1 = no data yet
};

// Levels of analog (s-plane) prototypes at the ratio of the frequency to the
// band's or section's own: no sample rate enters. A Q below 0.05 (0 among
// them) counts as 0.05 and frequency ratios are kept finite, so every level
// is a finite number.
namespace GeqResponse {

constexpr int DeqFlags = 5;          // bands 0..4 carry a dynamic pass flag
constexpr int CutPlaces = 18;
constexpr int BandGridFirst = 8;     // bandGridFrequency(8..252)
constexpr int BandGridLast = 252;
constexpr int SumGridFirst = 27;     // sumGridFrequency(27..743)
constexpr int SumGridLast = 743;

float peakDb(float f, float fc, float q, float A);
float lowShelfDb(float f, float fc, float q, float A);
float highShelfDb(float f, float fc, float q, float A);
float highPassDb(float f, float fc, float q);
float lowPassDb(float f, float fc, float q);

float bandGridFrequency(int i);
float sumGridFrequency(int i);

// Family 1..3 and order 1..8 of a FilterType::ChartCutType code
// ((family - 1) * 8 + order - 1); false, leaving both, for codes outside 0..23.
bool decodeChartCutType(int code, int &family, int &order);

// Level of band j (0..30) at f; A = 10^(G/40) for j > 4 or a set deqPass[j],
// otherwise 1. An index outside 0..30 gives 0 dB.
float bandResponseDb(const ChartData &data, const bool (&deqPass)[DeqFlags], int j, float f);

// The cut sections' Q rows by side (0 high-pass, 1 low-pass).
class CutTable
{
public:
    std::array<double, CutPlaces> hpSectionQ {};
    std::array<double, CutPlaces> lpSectionQ {};

    // bypass 1 empties the row; family 1..3 with order 0..8 loads the table row
    // (order 0: empty); anything else leaves the row as it was.
    void setCutTable(int side, int family, int order, int bypass);

    // Both cuts together at f.
    float cutResponseDb(float f, double hpFreq, double lpFreq) const;
};

struct ChartPoint
{
    float freq;
    float db;
};

// Band j on the band grid, and the sum of bands 0..count-1 and both cuts on
// the summed grid. Counts outside 0..31 are held to that range.
void bandCurve(const ChartData &data, const bool (&deqPass)[DeqFlags], int j, std::vector<ChartPoint> &out);
void sumCurve(const ChartData &data, const bool (&deqPass)[DeqFlags], const CutTable &cuts, std::vector<ChartPoint> &out);

} // namespace GeqResponse
