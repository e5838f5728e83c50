/*
 * Checks the EQ response curves by computing them once through EqResponse and again by hand from
 * the Biquad and Crossover sections they are built from. Small helpers fill a CurveData with bands
 * and cuts, and each test passes it to computeCurve or computeLiveCurve and then walks the
 * returned frequency points. The frequencies come from LogGrid plus the bands' own, so the grid
 * tests underpin the level tests. No state is shared between tests. Levels are in dB and add up,
 * while phases add up in degrees.
 */
#include "biquad.h"
#include "crossover.h"
#include "eqcurve.h"
#include "loggrid.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

EqBand band(std::uint32_t freq, float gain, float q, std::uint8_t type = 0, std::uint8_t bypass = 0)
{
    EqBand b;
    b.freq = freq;
    b.gain = gain;
    b.q = q;
    b.type = type;
    b.bypass = bypass;
    return b;
}

CurveData curveWith(std::initializer_list<EqBand> bands)
{
    CurveData c;
    // Relies on a fresh CurveData starting with no bands, since bandNum serves as both the write
    // index and the final count. There is no check against the array size, so a list must fit
    // within MaxBands.
    for (const EqBand &b : bands)
        c.band[c.bandNum++] = b;
    return c;
}

// Scenarios for the comparison with a plain evaluation, section by section.
CurveData scenario(const QString &name)
{
    // Nine bands that between them use the type codes 0 to 7, so each code goes through the
    // comparison. Index 1, which the bypass case below switches off, is the 1000 Hz band at -9 dB.
    CurveData c = curveWith({band(100, 6, 0.7f), band(1000, -9, 2.5f), band(250, 4, 1, 1), band(8000, -6, 0.8f, 2),
                             band(3000, 0, 1, 3), band(700, 0, 4, 4), band(5000, 0, 3, 5), band(12000, 0, 6, 6),
                             band(440, 0, 1, 7)});
    // The cut fields are, in order, frequency, family, slope and the off flag, so a zero at the
    // end means the cut is active.
    c.lowCut = {60, 1, 24, 0};
    c.highCut = {15000, 2, 48, 0};
    // A name that matches no branch leaves the base setup unchanged. "plain" relies on that, and a
    // misspelt name in the data rows would quietly repeat the plain case.
    if (name == QLatin1String("bypassed band"))
        c.band[1].bypass = 1;
    else if (name == QLatin1String("bypassed curve"))
        c.bypass = 1;
    else if (name == QLatin1String("cuts off"))
        c.lowCut.off = c.highCut.off = 1;
    else if (name == QLatin1String("undefined cut family"))
        c.lowCut.family = c.highCut.family = 4;
    else if (name == QLatin1String("steepest Bessel and odd slopes")) {
        // 42 and 30 are odd multiples of 6 (seven and five), while the 24 and 48 of the base setup
        // are even ones.
        c.lowCut = {30, 3, 42, 0};
        c.highCut = {18000, 1, 30, 0};
    }
    return c;
}

// Returns the level of one section at f and adds its phase to *phase instead of overwriting it, so
// the caller must start the total at zero. A null pointer skips the phase. No lower limit is
// applied here: where the clamp goes matters to the sums, so callers do it.
double levelOf(const BiquadCoeffs &k, float f, double *phase)
{
    const auto h = Biquad::sectionResponse(k, f);
    if (phase)
        *phase += Biquad::phaseDegrees(h);
    return Biquad::magnitudeDb(h.real(), h.imag());
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot ending in _data first to supply the
// rows for its namesake. A test and its data slot must therefore keep matching names.
class tst_EqCurve : public QObject
{
    Q_OBJECT

private slots:
    void gridFrequency_data();
    void gridFrequency();
    void extraPoints_data();
    void extraPoints();
    void matchesSectionBySection_data();
    void matchesSectionBySection();
    void bypassedCurveShowsOnlyCrossovers();
    void liveCurveUsesLiveGains();
    void degenerateBandsStayFinite_data();
    void degenerateBandsStayFinite();
};

void tst_EqCurve::gridFrequency_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("j");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("tol");
    // The grid is geometric: each point is the one before times a fixed ratio. For 600 steps,
    // 1.0169518 to the power 600 is about 24000, hence the wider tolerance at the far end. The
    // first point must be exactly 1 Hz.
    QTest::newRow("EQ first point") << 600 << 0 << 1.0 << 0.0;
    QTest::newRow("EQ ratio") << 600 << 1 << 1.0169518 << 1e-7;
    QTest::newRow("EQ last point") << 600 << 600 << 24000.56 << 0.01;
    QTest::newRow("FIR ratio") << 4800 << 1 << 1.0021034 << 1e-7;
    QTest::newRow("FIR last point") << 4800 << 4800 << 24003.29 << 0.01;
    QTest::newRow("FIR resize ratio") << 5000 << 1 << 1.0020192 << 1e-7;
    QTest::newRow("FIR resize last point") << 5000 << 5000 << 23996.32 << 0.01;
}

void tst_EqCurve::gridFrequency()
{
    QFETCH(int, steps);
    QFETCH(int, j);
    QFETCH(double, hz);
    QFETCH(double, tol);
    // The comparison must allow equality, because the first row has a tolerance of zero.
    QVERIFY2(std::abs(double(LogGrid::gridFrequency(steps, j)) - hz) <= tol,
             qPrintable(QString::number(double(LogGrid::gridFrequency(steps, j)), 'g', 9)));
}

void tst_EqCurve::extraPoints_data()
{
    QTest::addColumn<QList<int>>("bandFreqs");
    QTest::addColumn<QList<int>>("extras");
    QTest::newRow("no bands") << QList<int>() << QList<int>();
    QTest::newRow("one band") << QList<int>{1000} << QList<int>{1000};
    QTest::newRow("two bands at one frequency") << QList<int>{1000, 1000} << QList<int>{1000};
    QTest::newRow("unsorted bands") << QList<int>{24000, 1000, 20, 1000} << QList<int>{20, 1000, 24000};
    QTest::newRow("band at 1 Hz is the first grid point") << QList<int>{1} << QList<int>();
    QTest::newRow("band below 1 Hz") << QList<int>{0} << QList<int>();
    // The last grid point is about 24000.56 Hz. A band at 24000 therefore still lies inside the
    // grid and gets its own point, while one at 24001 gets none.
    QTest::newRow("band above the last grid point") << QList<int>{24001} << QList<int>();
}

void tst_EqCurve::extraPoints()
{
    QFETCH(QList<int>, bandFreqs);
    QFETCH(QList<int>, extras);
    CurveData c;
    for (int f : bandFreqs)
        c.band[c.bandNum++] = band(std::uint32_t(f), 3, 1);
    CurveResponse out;
    EqResponse::computeCurve(c, false, true, out);

    // 600 steps make 601 points. The unsorted row has four bands but three distinct frequencies,
    // so it expects 604.
    QCOMPARE(int(out.freq.size()), 601 + extras.size());
    QVERIFY(std::is_sorted(out.freq.begin(), out.freq.end()));
    // adjacent_find sees only equal neighbours, so it proves there are no duplicates only because
    // the order was checked first.
    QVERIFY(std::adjacent_find(out.freq.begin(), out.freq.end()) == out.freq.end());
    for (int f : extras)
        QVERIFY(std::find(out.freq.begin(), out.freq.end(), float(f)) != out.freq.end());
    // The grid points must survive bit for bit. Together with the size check, this shows that
    // nothing but the expected extras was added.
    for (int j = 0; j <= 600; ++j)
        QVERIFY(std::find(out.freq.begin(), out.freq.end(), LogGrid::gridFrequency(600, j)) != out.freq.end());
    for (int i = 0; i < c.bandNum; ++i)
        QCOMPARE(out.bandDb[size_t(i)].size(), out.freq.size());
}

void tst_EqCurve::matchesSectionBySection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("phaseMode");
    // The names double as keys for scenario(), so they must match its strings exactly. Each is run
    // without and with phase, giving twelve rows.
    for (const char *name : {"plain", "bypassed band", "bypassed curve", "cuts off", "undefined cut family",
                             "steepest Bessel and odd slopes"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, phase", name) << QString::fromLatin1(name) << true;
    }
}

// The summed curve is the sum of the band levels and of every crossover
// section's level, the phase the sum of their phases.
void tst_EqCurve::matchesSectionBySection()
{
    QFETCH(QString, name);
    QFETCH(bool, phaseMode);
    const CurveData c = scenario(name);
    CurveResponse out;
    EqResponse::computeCurve(c, phaseMode, true, out);
    QCOMPARE(out.sumDb.size(), out.freq.size());
    QCOMPARE(out.phaseDeg.size(), out.freq.size());

    // Bypassed bands are designed too; their bypass is applied later, when the levels are
    // evaluated.
    BiquadCoeffs sections[CurveData::MaxBands];
    for (int i = 0; i < c.bandNum; ++i)
        Biquad::designSection(Biquad::sectionTypeOf(c.band[size_t(i)].type), float(c.band[size_t(i)].freq),
                              c.band[size_t(i)].gain, c.band[size_t(i)].q, 0, sections[i]);
    const SectionList lo = Crossover::lowCutSections(c.lowCut.family, c.lowCut.slope, float(c.lowCut.freq));
    const SectionList hi = Crossover::highCutSections(c.highCut.family, c.highCut.slope, float(c.highCut.freq));

    for (size_t p = 0; p < out.freq.size(); ++p) {
        const float f = out.freq[p];
        double sum = 0;
        double phase = 0;
        for (int i = 0; i < c.bandNum; ++i) {
            // A bypassed band stays at 0 dB and adds no phase. When the whole curve is bypassed,
            // the band levels are still compared, but they enter neither the sum nor the phase.
            double level = 0;
            if (!c.band[size_t(i)].bypass)
                level = levelOf(sections[i], f, c.bypass ? nullptr : &phase);
            // Each band is clamped before it is added, so two bands far below the floor contribute
            // twice FloorDb, and the sum itself may lie below the floor.
            level = std::max(level, EqResponse::FloorDb);
            QVERIFY(std::abs(out.bandDb[size_t(i)][p] - level) < 1e-9);
            if (!c.bypass)
                sum += level;
        }
        // The sections of both cuts are added up first and clamped once as a whole, unlike the
        // bands. Clamping each section would give a different result deep in a stopband.
        double cuts = 0;
        bool anyCut = false;
        for (const SectionList *list : {&lo, &hi}) {
            if ((list == &lo ? c.lowCut.off : c.highCut.off) != 0)
                continue;
            for (const BiquadCoeffs &k : *list) {
                cuts += levelOf(k, f, &phase);
                anyCut = true;
            }
        }
        if (anyCut)
            sum += std::max(cuts, EqResponse::FloorDb);
        QVERIFY2(std::abs(out.sumDb[p] - sum) < 1e-9,
                 qPrintable(QStringLiteral("%1 Hz: %2 vs %3").arg(double(f)).arg(out.sumDb[p]).arg(sum)));
        // Without phase mode the phase array still has full length but must hold zeros.
        QVERIFY2(std::abs(out.phaseDeg[p] - (phaseMode ? phase : 0.0)) < 1e-9,
                 qPrintable(QStringLiteral("%1 Hz: phase %2 vs %3").arg(double(f)).arg(out.phaseDeg[p]).arg(phase)));
    }
}

void tst_EqCurve::bypassedCurveShowsOnlyCrossovers()
{
    CurveData c = curveWith({band(1000, 12, 1), band(200, -12, 1)});
    c.bypass = 1;
    c.lowCut = {100, 2, 24, 1}; // off
    c.highCut = {5000, 2, 24, 0};
    CurveResponse out;
    EqResponse::computeCurve(c, false, true, out);
    const SectionList hi = Crossover::highCutSections(2, 24, 5000);
    for (size_t p = 0; p < out.freq.size(); ++p) {
        double cut = 0;
        for (const BiquadCoeffs &k : hi)
            cut += levelOf(k, out.freq[p], nullptr);
        QVERIFY(std::abs(out.sumDb[p] - std::max(cut, EqResponse::FloorDb)) < 1e-9);
    }
    // The band points stay.
    const auto at1k = size_t(std::find(out.freq.begin(), out.freq.end(), 1000.0f) - out.freq.begin());
    // A peaking band reaches its full gain at its centre, so the bypassed 12 dB band must still
    // show 12 dB at 1000 Hz.
    QVERIFY(std::abs(out.bandDb[0][at1k] - 12.0) < 1e-6);
}

// Band 0 is bypassed, the curve is bypassed and a low cut is active, yet the expected levels
// ignore all three. The live gains -5 and 2 replace the stored -12 and 6, while frequency and Q
// still come from the bands.
void tst_EqCurve::liveCurveUsesLiveGains()
{
    CurveData c = curveWith({band(1000, -12, 2, 0, 1), band(4000, 6, 1)});
    c.bypass = 1;
    c.lowCut = {500, 2, 48, 0};
    const float live[CurveData::MaxBands] = {-5, 2};
    CurveResponse out;
    EqResponse::computeLiveCurve(c, live, out);
    // The live computation produces no sum, and band curves past bandNum stay empty.
    QVERIFY(out.sumDb.empty());
    QCOMPARE(out.bandDb[0].size(), out.freq.size());
    QVERIFY(out.bandDb[2].empty());
    for (int i = 0; i < 2; ++i) {
        BiquadCoeffs k;
        Biquad::designSection(FilterType::SectionType::Peaking, float(c.band[size_t(i)].freq), live[i],
                              c.band[size_t(i)].q, 0, k);
        for (size_t p = 0; p < out.freq.size(); p += 37)
            QVERIFY(std::abs(out.bandDb[size_t(i)][p] - levelOf(k, out.freq[p], nullptr)) < 1e-9);
    }
    const auto at1k = size_t(std::find(out.freq.begin(), out.freq.end(), 1000.0f) - out.freq.begin());
    QVERIFY(std::abs(out.bandDb[0][at1k] + 5.0) < 1e-6);
}

void tst_EqCurve::degenerateBandsStayFinite_data()
{
    QTest::addColumn<int>("bandNum");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("type");
    // The count exceeds the band array on purpose: the computation has to limit it before
    // indexing.
    QTest::newRow("band count past the array") << 255 << 1000 << 0;
    QTest::newRow("band count 32") << 32 << 1000 << 0;
    QTest::newRow("peak at Nyquist") << 1 << 24000 << 0;
    QTest::newRow("peak beyond Nyquist") << 1 << 40000 << 0;
    QTest::newRow("peak at 0 Hz") << 1 << 0 << 0;
    // A notch lets nothing through at its centre, and that frequency has its own grid point, so
    // the level there needs a lower bound to remain finite.
    QTest::newRow("notch at its own frequency") << 1 << 1000 << 6;
    QTest::newRow("notch at Nyquist") << 1 << 24000 << 6;
    QTest::newRow("band-pass at 0 Hz") << 1 << 0 << 5;
}

void tst_EqCurve::degenerateBandsStayFinite()
{
    QFETCH(int, bandNum);
    QFETCH(int, freq);
    QFETCH(int, type);
    CurveData c;
    // The whole array is filled with Q 0, a value that would divide by zero in the usual bandwidth
    // term sin(w)/(2Q).
    for (EqBand &b : c.band)
        b = band(std::uint32_t(freq), 6, 0, std::uint8_t(type));
    c.bandNum = std::uint8_t(bandNum);
    // One cut sits at 0 Hz and the other above the 24000 Hz Nyquist limit, so both corner
    // frequencies are out of range as well.
    c.lowCut = {0, 2, 48, 0};
    c.highCut = {30000, 1, 48, 0};
    CurveResponse out;
    for (bool phase : {false, true}) {
        EqResponse::computeCurve(c, phase, true, out);
        for (size_t p = 0; p < out.freq.size(); ++p) {
            QVERIFY2(std::isfinite(out.sumDb[p]) && std::isfinite(out.phaseDeg[p]),
                     qPrintable(QString::number(double(out.freq[p]))));
            for (int i = 0; i < std::min(bandNum, 31); ++i)
                QVERIFY(std::isfinite(out.bandDb[size_t(i)][p]));
        }
        // Index 30 is the 31st band: filled for counts of 32 and 255, empty for a count of 1.
        QCOMPARE(out.bandDb[30].size(), bandNum >= 31 ? out.freq.size() : size_t(0));
    }
    const float live[CurveData::MaxBands] = {};
    EqResponse::computeLiveCurve(c, live, out);
    for (int i = 0; i < std::min(bandNum, 31); ++i)
        for (double level : out.bandDb[size_t(i)])
            QVERIFY(std::isfinite(level));
}

QTEST_GUILESS_MAIN(tst_EqCurve)
#include "tst_eqcurve.moc"
