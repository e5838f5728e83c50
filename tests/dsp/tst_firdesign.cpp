/*
 * Checks the FIR design and its frequency response against tables in DspReference, closed formulas
 * and a direct complex sum. The helpers build a FirParams, let firHandle fill a buffer of MaxTaps
 * and hand the taps to responseDb or gridResponse. A design of order M uses M + 1 taps, so the
 * response calls pass order + 1. The later tests pin down the edges: window ends, reversed bands,
 * undefined codes, order limits and an empty coefficient set.
 */
#include "dspreference.h"
#include "dsptestutil.h"
#include "firdesign.h"
#include "loggrid.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// Evaluation error is absolute against a passband of 1: 1e-9 keeps levels
// down to the deepest graph floor (-96 dB) within a few thousandths of a dB.
constexpr double LinearTolerance = 1e-9;

// Compares amplitudes, not decibels. In a deep null -200 dB and minus infinity are 1e-10 and 0 as
// amplitudes and therefore match, although their difference in dB is infinite.
bool linearMatches(double db, double refDb)
{
    return std::abs(std::pow(10.0, db / 20.0) - std::pow(10.0, refDb / 20.0)) <= LinearTolerance;
}

std::vector<double> design(const FirDesign::FirParams &p, double fill = 1.0, std::vector<double> *window = nullptr)
{
    // The buffer is larger than the design, and the fill value shows which entries were left
    // alone. It is also real input for window codes of 8 and above, which multiply by what is
    // already there.
    std::vector<double> h(FirDesign::MaxTaps, fill);
    if (window)
        window->assign(FirDesign::MaxTaps, 0.0);
    FirDesign::firHandle(p, h.data(), window ? window->data() : nullptr);
    return h;
}

FirDesign::FirParams params(int kind, int window, float f1, float f2, int order, float att = 0)
{
    FirDesign::FirParams p;
    p.kind = std::uint8_t(kind);
    p.window = std::uint8_t(window);
    p.freq1 = f1;
    p.freq2 = f2;
    p.order = order;
    p.attenuation = att;
    return p;
}

// The sum as the response is defined: one complex power of z per tap.
double complexPowerSumDb(const std::vector<double> &h, int taps, int hz)
{
    // The angle for one sample at a rate of 48000 Hz: 12000 Hz gives a quarter turn, pi/2.
    const double w = 2 * Pi * hz / 48000.0;
    const std::complex<double> z(std::cos(w), std::sin(w));
    // The first tap is taken before the loop, so at least one tap is required.
    std::complex<double> sum(h[0], 0.0);
    for (int k = 1; k < taps; ++k)
        sum += h[size_t(k)] * std::pow(z, -double(k));
    return 20 * std::log10(std::abs(sum));
}

std::vector<double> externalTaps()
{
    // A decaying sine without mirror symmetry, so an evaluation that assumed symmetric taps would
    // fail on it. The external reference table belongs to exactly these values; changing the
    // formula invalidates the table.
    std::vector<double> h(600);
    for (size_t k = 0; k < h.size(); ++k)
        h[k] = std::sin(0.37 * double(k) + 0.1) * std::exp(-double(k) / 200.0);
    return h;
}

} // namespace

class tst_FirDesign : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void gridMatchesReference_data();
    void gridMatchesReference();
    void gridMatchesComplexPowerSum_data();
    void gridMatchesComplexPowerSum();
    void kaiserBeta_data();
    void kaiserBeta();
    void windowEnds_data();
    void windowEnds();
    void tukeyTaper();
    void halfNyquistCentres();
    void reversedBandPassIsNegated();
    void undefinedCodes();
    void orders();
    void lowestGridPointsShareOneHertz();
};

void tst_FirDesign::matchesReference_data()
{
    QTest::addColumn<int>("row");
    // Only the index travels through the row, and the test looks the entry up again, so the
    // table's type needs no metatype declaration.
    for (int i = 0; i < int(std::size(DspReference::firs)); ++i) {
        const auto &c = DspReference::firs[i];
        QTest::addRow("kind %d, window %d, order %d, %g dB (%s)", c.kind, c.window, c.order,
                      double(c.attenuation), c.reference)
            << i;
    }
}

// Named windows times firwin's unscaled boxcar sinc; the Tukey, Kaiser and
// sine windows rebuilt in the script, with freqz as the response.
void tst_FirDesign::matchesReference()
{
    QFETCH(int, row);
    const auto &c = DspReference::firs[row];
    const auto h = design(params(c.kind, c.window, c.freq1, c.freq2, c.order, c.attenuation));
    for (int i = 0; i < DspReference::FirTapSamples; ++i) {
        // Spreads the samples over the design. For order 512 they are 32 taps apart, with i = 8 on
        // the centre tap 256. Multiplying before dividing keeps the spread when 16 does not divide
        // the order.
        const int n = i * c.order / 16;
        QVERIFY2(std::abs(h[size_t(n)] - c.taps[i]) < 1e-12,
                 qPrintable(QStringLiteral("h[%1] = %2, expected %3").arg(n).arg(h[size_t(n)], 0, 'g', 15).arg(c.taps[i], 0, 'g', 15)));
    }
    QCOMPARE(h[size_t(c.order) + 1], 1.0); // past the design: untouched
    for (int p = 0; p < DspReference::FirProbeCount; ++p) {
        const double db = FirDesign::responseDb(h.data(), c.order + 1, DspReference::firProbeHz[p]);
        QVERIFY2(linearMatches(db, c.db[p]), qPrintable(QStringLiteral("%1 Hz: %2 dB, expected %3 dB")
                                                            .arg(DspReference::firProbeHz[p])
                                                            .arg(db, 0, 'g', 10)
                                                            .arg(c.db[p], 0, 'g', 10)));
    }
}

void tst_FirDesign::gridMatchesReference_data()
{
    QTest::addColumn<bool>("external");
    QTest::addColumn<int>("steps");
    QTest::newRow("designed, 4801 points") << false << 4800;
    QTest::newRow("designed, 5001 points") << false << 5000;
    QTest::newRow("external, 4801 points") << true << 4800;
}

void tst_FirDesign::gridMatchesReference()
{
    QFETCH(bool, external);
    QFETCH(int, steps);
    const std::vector<double> h = external ? externalTaps() : design(params(0, 3, 1000, 1000, 512));
    const int taps = external ? 600 : 513;
    const DspReference::FirGridPoint *ref = external ? DspReference::externalGrid4800
                                            : steps == 4800 ? DspReference::designedGrid4800
                                                            : DspReference::designedGrid5000;
    // The tables differ in length and become plain pointers above, so the count must be picked by
    // the same conditions as ref.
    const int count = external ? int(std::size(DspReference::externalGrid4800))
                               : steps == 4800 ? int(std::size(DspReference::designedGrid4800))
                                               : int(std::size(DspReference::designedGrid5000));
    std::vector<float> freq;
    std::vector<double> db;
    FirDesign::gridResponse(h.data(), taps, steps, freq, db);
    QCOMPARE(int(freq.size()), steps + 1);
    QCOMPARE(db.size(), freq.size());
    for (int i = 0; i < count; ++i) {
        const auto j = size_t(ref[i].j);
        // The response is evaluated at whole hertz: the grid frequency is truncated, so 1.0021 Hz
        // is computed as 1 Hz. The returned frequency itself keeps its fraction, as the next check
        // shows.
        QCOMPARE(int(freq[j]), ref[i].hz);
        QCOMPARE(freq[j], LogGrid::gridFrequency(steps, int(j)));
        QVERIFY2(linearMatches(db[j], ref[i].db),
                 qPrintable(QStringLiteral("j %1: %2 dB, expected %3 dB").arg(j).arg(db[j]).arg(ref[i].db)));
    }
}

void tst_FirDesign::gridMatchesComplexPowerSum_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("order");
    QTest::newRow("low-pass, Hann, 513 taps") << 0 << 3 << 512;
    QTest::newRow("band-stop, Kaiser, 257 taps") << 3 << 6 << 256;
    QTest::newRow("high-pass, Tukey, 321 taps") << 1 << 1 << 320;
    QTest::newRow("band-pass, sine, 449 taps") << 2 << 7 << 448;
    QTest::newRow("odd order: 256 taps, no symmetry shortcut") << 0 << 4 << 255;
    // Kind -1 is a marker of this test, not a design kind, and selects the external taps. Order
    // 599 matches their count of 600.
    QTest::newRow("external coefficients") << -1 << 0 << 599;
}

// The cheaper evaluation against the literal one, point by point.
void tst_FirDesign::gridMatchesComplexPowerSum()
{
    QFETCH(int, kind);
    QFETCH(int, window);
    QFETCH(int, order);
    const std::vector<double> h = kind < 0 ? externalTaps() : design(params(kind, window, 700, 5000, order, 70));
    std::vector<float> freq;
    std::vector<double> db;
    FirDesign::gridResponse(h.data(), order + 1, LogGrid::FirSteps, freq, db);
    // The direct sum takes one complex power per tap and point, so every 13th point is compared to
    // keep the run short.
    for (size_t j = 0; j < freq.size(); j += 13) {
        const double literal = complexPowerSumDb(h, order + 1, int(freq[j]));
        QVERIFY2(linearMatches(db[j], literal),
                 qPrintable(QStringLiteral("%1 Hz: %2 dB vs %3 dB").arg(int(freq[j])).arg(db[j]).arg(literal)));
        // The single-frequency function has to give the same level as the grid.
        QVERIFY(linearMatches(FirDesign::responseDb(h.data(), order + 1, int(freq[j])), literal));
    }
}

void tst_FirDesign::kaiserBeta_data()
{
    QTest::addColumn<float>("attenuation");
    QTest::addColumn<double>("beta");
    QTest::newRow("20") << 20.0f << 0.0;
    QTest::newRow("21") << 21.0f << 0.0;
    QTest::newRow("30") << 30.0f << 2.1166;
    // 50 dB still belongs to the middle formula: 0.5842 * 29^0.4 + 0.07886 * 29 = 4.5335. The
    // formula for higher values would give 0.1102 * 41.3 = 4.5513 and fail.
    QTest::newRow("50") << 50.0f << 4.5335;
    // Just above 50 dB the linear formula applies: 0.1102 * (50.5 - 8.7) = 4.6064.
    QTest::newRow("50.5") << 50.5f << 4.6064;
    QTest::newRow("100") << 100.0f << 10.0613;
}

void tst_FirDesign::kaiserBeta()
{
    QFETCH(float, attenuation);
    QFETCH(double, beta);
    // Half a unit of the fourth decimal, the precision of the listed values.
    QVERIFY(std::abs(FirDesign::kaiserBeta(attenuation) - beta) < 5e-5);
}

void tst_FirDesign::windowEnds_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("end");
    const double beta = double(FirDesign::kaiserBeta(60));
    QTest::newRow("rectangular") << 0 << 1.0;
    QTest::newRow("tukey") << 1 << 0.0;
    QTest::newRow("triangular") << 2 << 0.0;
    QTest::newRow("hanning") << 3 << 0.0;
    QTest::newRow("hamming") << 4 << 0.08;
    QTest::newRow("blackman") << 5 << 0.0;
    // The end weight follows from cutting the Bessel series after its second term, 1 + beta^2/4.
    // At 60 dB beta is about 5.653, so the end is about 0.111. A longer series would make the end
    // smaller and fail this row.
    QTest::newRow("kaiser 60 dB") << 6 << 1.0 / (1.0 + beta * beta / 4.0);
    QTest::newRow("sine") << 7 << 0.0;
}

// Window values at both ends and in the middle, from the design's own report.
void tst_FirDesign::windowEnds()
{
    QFETCH(int, window);
    QFETCH(double, end);
    std::vector<double> w;
    // The attenuation of 60 must equal the one used for beta in the data rows. Order 256 puts the
    // ends at 0 and 256 and the centre at 128.
    design(params(0, window, 1000, 1000, 256, 60), 1.0, &w);
    QVERIFY(std::abs(w[0] - end) < 1e-15);
    QVERIFY(std::abs(w[256] - end) < 1e-15);
    QVERIFY(std::abs(w[128] - 1.0) < 1e-15);
    for (int n = 0; n <= 256; ++n)
        QVERIFY(std::abs(w[size_t(n)] - w[size_t(256 - n)]) < 1e-15);
    if (window == 6) {
        QCOMPARE(FirDesign::kaiserWeight(128, 256, 3.0), 1.0);
        // For beta 3 the end weight is 1 / (1 + 2.25), about 0.308.
        QVERIFY(std::abs(FirDesign::kaiserWeight(0, 256, 3.0) - 1.0 / (1.0 + 9.0 / 4.0)) < 1e-15);
    }
}

void tst_FirDesign::tukeyTaper()
{
    QCOMPARE(FirDesign::taperLength(256), 25);
    std::vector<double> w;
    design(params(0, 1, 1000, 1000, 256), 1.0, &w);
    for (int n = 0; n <= 256; ++n) {
        // The tapers cover 0 to 25 and, mirrored, 231 to 256. The 205 points between them are flat
        // at 1.
        if (n <= 25 || n >= 231)
            QVERIFY2(w[size_t(n)] < 1.0, qPrintable(QString::number(n)));
        else
            QCOMPARE(w[size_t(n)], 1.0);
    }
    // The last taper point comes close to 1 without reaching it, so the taper joins the flat part
    // without a visible step.
    QVERIFY(w[25] > 0.99);
}

void tst_FirDesign::halfNyquistCentres()
{
    const auto lp = design(params(0, 3, 12000, 0, 256));
    const auto hp = design(params(1, 3, 12000, 0, 256));
    // The centre tap of a low-pass is cutoff over Nyquist, 12000 / 24000 = 0.5, and that of the
    // high-pass is 1 minus this, also 0.5.
    QVERIFY(std::abs(lp[128] - 0.5) < 1e-15);
    QVERIFY(std::abs(hp[128] - 0.5) < 1e-15);
    for (int n = 0; n <= 256; ++n) {
        // Low-pass and high-pass add up to a single unit impulse at the centre, so the other taps
        // cancel. The centre is skipped because both are +0.5 there.
        if (n != 128)
            QCOMPARE(hp[size_t(n)], -lp[size_t(n)]);
    }
}

void tst_FirDesign::reversedBandPassIsNegated()
{
    const auto forward = design(params(2, 4, 500, 3000, 256));
    const auto reversed = design(params(2, 4, 3000, 500, 256));
    // A band-pass is the difference of two low-pass sincs, so swapping the edges flips the sign of
    // every tap, the centre included: 2500 / 24000 becomes -2500 / 24000.
    for (int n = 0; n <= 256; ++n)
        QVERIFY(std::abs(reversed[size_t(n)] + forward[size_t(n)]) < 1e-15);
}

void tst_FirDesign::undefinedCodes()
{
    // Kind 4 and above: the window values are the coefficients.
    std::vector<double> w;
    for (int kind : {4, 200}) {
        const auto h = design(params(kind, 3, 1000, 1000, 256), 1.0, &w);
        for (int n = 0; n <= 256; ++n)
            QCOMPARE(h[size_t(n)], w[size_t(n)]);
    }
    // Window 8 and above: the coefficients already there serve as the window.
    std::vector<double> previous(FirDesign::MaxTaps);
    // The values differ at each index, so a weight taken from the wrong place would be noticed.
    for (size_t n = 0; n < previous.size(); ++n)
        previous[n] = 0.25 + 0.001 * double(n);
    // A rectangular window has weight 1 throughout, which leaves the bare sinc as the factor for
    // the expected values.
    const auto rect = design(params(0, 0, 1000, 1000, 256));
    std::vector<double> h = previous;
    QVERIFY(FirDesign::firHandle(params(0, 8, 1000, 1000, 256), h.data()));
    for (int n = 0; n <= 256; ++n) {
        // The centre tap is set without the window: it is 1000 / 24000, about 0.0417, whatever the
        // buffer held. Multiplied by the old 0.378 it would be about 0.0158.
        const double expected = n == 128 ? rect[128] : rect[size_t(n)] * previous[size_t(n)];
        QVERIFY(std::abs(h[size_t(n)] - expected) < 1e-15);
    }
    QCOMPARE(h[257], previous[257]);
}

void tst_FirDesign::orders()
{
    // Outside 0..1024 nothing is written.
    for (int order : {-1, 1025, 100000}) {
        std::vector<double> h(FirDesign::MaxTaps, 3.0);
        // A refused order is reported by the return value, and the caller's buffer keeps its
        // contents, as the next line checks.
        QVERIFY(!FirDesign::firHandle(params(0, 3, 1000, 1000, order), h.data()));
        QVERIFY(std::all_of(h.begin(), h.end(), [](double v) { return v == 3.0; }));
    }
    // Order 0: a single tap, the centre.
    auto h = design(params(0, 5, 12000, 0, 0));
    QCOMPARE(h[0], 0.5);
    // The largest order accepted, which fills 1025 taps.
    h = design(params(0, 6, 1000, 0, 1024, 60));
    QVERIFY(std::all_of(h.begin(), h.end(), [](double v) { return std::isfinite(v); }));

    // Odd order: no tap sits at the centre, so none is overwritten.
    const int M = 255;
    std::vector<double> w;
    h = design(params(0, 3, 1000, 1000, M), 1.0, &w);
    const double w1 = Pi * 1000 / 24000;
    for (int n = 0; n <= M; ++n) {
        // The distance to the centre at 127.5 is never zero: the nearest taps sit at -0.5 and
        // +0.5. The division below therefore needs no special case.
        const double m = n - M / 2.0;
        QVERIFY(std::abs(h[size_t(n)] - w[size_t(n)] * std::sin(w1 * m) / (Pi * m)) < 1e-15);
        QVERIFY(std::abs(h[size_t(n)] - h[size_t(M - n)]) < 1e-15);
    }
    // 50 Hz lies deep in the passband, where an unscaled low-pass should be close to 0 dB.
    QVERIFY(std::abs(FirDesign::responseDb(h.data(), M + 1, 50)) < 0.01);
}

void tst_FirDesign::lowestGridPointsShareOneHertz()
{
    const auto h = design(params(0, 6, 800, 0, 384, 50));
    std::vector<float> freq;
    std::vector<double> db;
    FirDesign::gridResponse(h.data(), 385, LogGrid::FirSteps, freq, db);
    int shared = 0;
    // Points below 2 Hz are all truncated to 1 Hz and must share one level.
    for (size_t j = 0; j < freq.size() && freq[j] < 2.0f; ++j, ++shared)
        QCOMPARE(db[j], db[0]);
    // On a 4800-step grid with its ratio of 1.0021034, about 330 points lie below 2 Hz.
    QVERIFY(shared > 300);

    // No coefficients: no response at all, which the view leaves out of its curve.
    FirDesign::gridResponse(h.data(), 0, LogGrid::FirSteps, freq, db);
    // A sum over no taps is zero, and its logarithm is minus infinity. No floor is applied, so
    // code using these levels has to expect infinite values.
    QVERIFY(std::all_of(db.begin(), db.end(), [](double v) { return std::isinf(v) && v < 0; }));
}

QTEST_GUILESS_MAIN(tst_FirDesign)
#include "tst_firdesign.moc"
