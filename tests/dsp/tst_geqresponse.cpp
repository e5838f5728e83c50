/*
 * Checks the filter-response maths behind an equalizer chart. Single-band and cut-filter levels
 * are compared with stored reference tables and with values that can be worked out by hand. Above
 * them, the tests cover the table of section Qs, the choice of shape per band and the frequency
 * grids, and then compare whole curves with sums of the same single-point functions. The level
 * functions take frequency, corner, Q and, for bands, a linear amplitude, and return dB, so gains
 * in dB first go through a small conversion helper.
 */
#include "dspreference.h"
#include "dsptestutil.h"
#include "geqresponse.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace GeqResponse;

namespace {

// Pass flags for the tests where no band may be muted by its flag; the cleared case is tried in
// bandDispatch().
constexpr bool AllPass[DeqFlags] = {true, true, true, true, true};

// Returns the square root of the linear gain, hence the divisor 40 instead of 20. The prototypes
// apply it twice at full gain: 9 dB gives 1.679, and 1.679 squared is 2.818, which is 9 dB again.
float amplitude(float gainDb)
{
    return float(std::pow(10.0, gainDb / 40.0));
}

// A Q of exactly 0 marks an empty place, so the number of non-zero entries is the number of
// second-order sections in the row.
int placesUsed(const std::array<double, CutPlaces> &row)
{
    return int(std::count_if(row.begin(), row.end(), [](double q) { return q != 0.0; }));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the rows for
// the slot of the same name, which then runs once per row; the column names and types must match
// its QFETCH calls.
class tst_GeqResponse : public QObject
{
    Q_OBJECT

private slots:
    void bandsMatchReference_data();
    void bandsMatchReference();
    void cutsMatchReference_data();
    void cutsMatchReference();
    void worked_data();
    void worked();
    void cutTable();
    void everyRowFallsSteeply_data();
    void everyRowFallsSteeply();
    void bandDispatch_data();
    void bandDispatch();
    void grids_data();
    void grids();
    void degenerateInputsStayFinite_data();
    void degenerateInputsStayFinite();
    void curves();
    void decodeChartCutType_data();
    void decodeChartCutType();
};

void tst_GeqResponse::bandsMatchReference_data()
{
    QTest::addColumn<int>("row");
    const char *kinds[] = {"peak", "low shelf", "high shelf"};
    for (int i = 0; i < int(std::size(DspReference::chartBands)); ++i) {
        // Only the index travels through the test table; the test looks the record up again. The
        // kind indexes the names above, so their order has to agree with the choice made in
        // bandsMatchReference().
        const auto &c = DspReference::chartBands[i];
        QTest::addRow("%s %g Hz, %g dB, Q %g", kinds[c.kind], double(c.fc), double(c.gain), double(c.q)) << i;
    }
}

// Against scipy.signal.freqs of the analog peaking and shelving prototypes.
void tst_GeqResponse::bandsMatchReference()
{
    QFETCH(int, row);
    const auto &c = DspReference::chartBands[row];
    for (int p = 0; p < DspReference::ChartProbeCount; ++p) {
        const float f = DspReference::chartProbeHz[p];
        // Kind 0 is a peak, 1 a low shelf, and any other value is taken as a high shelf. The
        // amplitude comes from the reference record, so the dB conversion of this file plays no
        // part here.
        const float db = c.kind == 0   ? peakDb(f, c.fc, c.q, c.amplitude)
                         : c.kind == 1 ? lowShelfDb(f, c.fc, c.q, c.amplitude)
                                       : highShelfDb(f, c.fc, c.q, c.amplitude);
        COMPARE_LEVEL(double(db), c.db[p], 1e-4, QStringLiteral("%1 Hz").arg(double(f)));
    }
}

void tst_GeqResponse::cutsMatchReference_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(DspReference::chartCuts)); ++i) {
        const auto &c = DspReference::chartCuts[i];
        QTest::addRow("%s %g Hz, Q %g", c.kind ? "low-pass" : "high-pass", double(c.fc), double(c.q)) << i;
    }
}

void tst_GeqResponse::cutsMatchReference()
{
    QFETCH(int, row);
    const auto &c = DspReference::chartCuts[row];
    for (int p = 0; p < DspReference::ChartProbeCount; ++p) {
        const float f = DspReference::chartProbeHz[p];
        const float db = c.kind == 0 ? highPassDb(f, c.fc, c.q) : lowPassDb(f, c.fc, c.q);
        COMPARE_LEVEL(double(db), c.db[p], 1e-4, QStringLiteral("%1 Hz").arg(double(f)));
    }
}

void tst_GeqResponse::worked_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("fc");
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("gain");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tol");
    // A peak reads its full gain at its own frequency whatever the Q, which is why these two rows
    // use very different Qs.
    QTest::newRow("peak at its frequency") << "peak" << 1000.0f << 1000.0f << 2.0f << 9.0f << 9.0 << 1e-4;
    QTest::newRow("cut at its frequency") << "peak" << 250.0f << 250.0f << 0.4f << -14.5f << -14.5 << 1e-4;
    // Far from the corner a shelf settles at either its full gain or 0 dB. The looser tolerance
    // leaves room for the small remainder at a finite distance.
    QTest::newRow("low shelf far below") << "low" << 1.0f << 1000.0f << 0.7f << 8.0f << 8.0 << 1e-3;
    QTest::newRow("low shelf far above") << "low" << 100000.0f << 100.0f << 0.7f << 8.0f << 0.0 << 1e-3;
    QTest::newRow("high shelf far below") << "high" << 1.0f << 1000.0f << 0.7f << -6.0f << 0.0 << 1e-3;
    QTest::newRow("high shelf far above") << "high" << 100000.0f << 100.0f << 0.7f << -6.0f << -6.0 << 1e-3;
    // At the corner a second-order cut has magnitude Q: 20 log10(0.5) = -6.02 dB and 20
    // log10(0.707) = -3.01 dB. The gain column is unused for cuts.
    QTest::newRow("high-pass Q 0.5 at corner") << "hp" << 500.0f << 500.0f << 0.5f << 0.0f << -6.02 << 0.005;
    QTest::newRow("high-pass Q 0.707 at corner") << "hp" << 500.0f << 500.0f << 0.707f << 0.0f << -3.01 << 0.005;
    // With f / fc = 0.5 the magnitude is 0.25 / sqrt(0.75² + 0.5) = 0.2425, or -12.30 dB. The
    // low-pass an octave above is the mirror image and gives the same figure.
    QTest::newRow("high-pass an octave below") << "hp" << 250.0f << 500.0f << 0.7071f << 0.0f << -12.30 << 0.005;
    QTest::newRow("low-pass an octave above") << "lp" << 1000.0f << 500.0f << 0.7071f << 0.0f << -12.30 << 0.005;
}

void tst_GeqResponse::worked()
{
    QFETCH(QString, what);
    QFETCH(float, f);
    QFETCH(float, fc);
    QFETCH(float, q);
    QFETCH(float, gain);
    QFETCH(double, expected);
    QFETCH(double, tol);
    float db = 0;
    if (what == QLatin1String("peak"))
        db = peakDb(f, fc, q, amplitude(gain));
    else if (what == QLatin1String("low"))
        db = lowShelfDb(f, fc, q, amplitude(gain));
    else if (what == QLatin1String("high"))
        db = highShelfDb(f, fc, q, amplitude(gain));
    else if (what == QLatin1String("hp"))
        db = highPassDb(f, fc, q);
    else
        db = lowPassDb(f, fc, q);
    QVERIFY2(std::abs(double(db) - expected) <= tol, qPrintable(QString::number(double(db))));
}

void tst_GeqResponse::cutTable()
{
    CutTable t;
    // The arguments are side (0 high-pass, 1 low-pass), family, order and bypass.
    t.setCutTable(0, 2, 2, 0);
    QCOMPARE(placesUsed(t.hpSectionQ), 4);
    QCOMPARE(t.hpSectionQ[0], 0.339);
    QCOMPARE(t.hpSectionQ[3], 0.932);
    QCOMPARE(placesUsed(t.lpSectionQ), 0);
    // At the corner each section contributes its own Q, so the level is the sum of 20 log10(Q)
    // over the four sections. The low-pass row is still empty and adds nothing.
    QVERIFY(std::abs(double(t.cutResponseDb(1000, 1000, 1e9)) + 17.33) < 0.005);

    t.setCutTable(1, 1, 1, 0);
    QCOMPARE(placesUsed(t.lpSectionQ), 2);
    QCOMPARE(t.lpSectionQ[0], 0.28);
    QCOMPARE(t.lpSectionQ[1], 0.89);
    // Copies, not references: they are the state that the rejected calls below must leave
    // untouched.
    const auto hp = t.hpSectionQ;
    const auto lp = t.lpSectionQ;

    // Undefined family, order or side: the rows stay.
    t.setCutTable(0, 4, 2, 0);
    // Families 0 and 4 lie just outside 1 to 3, and order 9 just above 8. Order 0 is not in this
    // group, because it empties the row instead of keeping it.
    t.setCutTable(0, 0, 2, 0);
    t.setCutTable(1, 2, 9, 0);
    t.setCutTable(1, 2, -1, 0);
    t.setCutTable(2, 3, 3, 1);
    QVERIFY(t.hpSectionQ == hp);
    QVERIFY(t.lpSectionQ == lp);

    // Bypass empties whatever family and order say; so does order 0.
    t.setCutTable(0, 9, 99, 1);
    QCOMPARE(placesUsed(t.hpSectionQ), 0);
    t.setCutTable(1, 3, 0, 0);
    QCOMPARE(placesUsed(t.lpSectionQ), 0);
    // 20 Hz lies three decades below the high-pass corner, so a single leftover section would pull
    // the level far under 0. With both rows empty the result is exactly 0.
    QCOMPARE(t.cutResponseDb(20, 20000, 20), 0.0f);
}

void tst_GeqResponse::everyRowFallsSteeply_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("order");
    for (int family = 1; family <= 3; ++family)
        for (int order = 1; order <= 8; ++order)
            QTest::addRow("family %d, order %d", family, order) << family << order;
}

// Every row has at least two sections, so even order 1 falls by 24 dB or more
// per octave far from the corner, on both sides.
void tst_GeqResponse::everyRowFallsSteeply()
{
    QFETCH(int, family);
    QFETCH(int, order);
    CutTable t;
    t.setCutTable(0, family, order, 0);
    t.setCutTable(1, family, order, 0);
    QVERIFY(placesUsed(t.hpSectionQ) >= 2);
    QVERIFY(t.hpSectionQ == t.lpSectionQ);
    // Two second-order sections fall by 20 log10(16) = 24.08 dB per octave, so the limit leaves
    // only 0.08 dB of room. Probing 100 times away from the corner keeps the slope close to that
    // value, and the other side's corner at 1e9 or 0 Hz stays out of the difference.
    QVERIFY(t.cutResponseDb(10, 2000, 1e9) - t.cutResponseDb(20, 2000, 1e9) <= -24.0f);
    QVERIFY(t.cutResponseDb(20000, 0, 100) - t.cutResponseDb(10000, 0, 100) <= -24.0f);
}

void tst_GeqResponse::bandDispatch_data()
{
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("deqPass");
    QTest::addColumn<QString>("drawnAs");
    // Types 1, 2 and 3 have meanings of their own; other values, such as 4 and 127 here, are drawn
    // as a peak.
    QTest::newRow("type 0 peaks") << 7 << 0 << true << "peak";
    QTest::newRow("type 4 peaks") << 7 << 4 << true << "peak";
    QTest::newRow("type 127 peaks") << 7 << 127 << true << "peak";
    QTest::newRow("type 1 low shelf") << 7 << 1 << true << "low";
    QTest::newRow("type 2 high shelf") << 7 << 2 << true << "high";
    QTest::newRow("type 3 is flat") << 7 << 3 << true << "flat";
    QTest::newRow("band 0 with its pass flag cleared") << 0 << 0 << false << "flat";
    QTest::newRow("band 4 with its pass flag cleared") << 4 << 1 << false << "flat";
    QTest::newRow("band 4 with its pass flag set") << 4 << 0 << true << "peak";
    // The flags cover bands 0 to 4 only. The false in this row is never stored, since index 5
    // would be past the array, and the band is drawn regardless.
    QTest::newRow("band 5 has no pass flag") << 5 << 0 << false << "peak";
    QTest::newRow("band 31 is outside") << 31 << 0 << true << "flat";
    QTest::newRow("band -1 is outside") << -1 << 0 << true << "flat";
}

void tst_GeqResponse::bandDispatch()
{
    QFETCH(int, j);
    QFETCH(int, type);
    QFETCH(bool, deqPass);
    QFETCH(QString, drawnAs);
    ChartData d;
    const float F = 800, G = 7.5f, Q = 1.2f;
    // An index outside the arrays writes nothing here but is still passed to bandResponseDb(),
    // which has to answer 0 dB without reading a band.
    if (j >= 0 && j < ChartData::MaxBands) {
        d.F[j] = F;
        d.G[j] = G;
        d.Q[j] = Q;
        d.type[j] = type;
    }
    bool flags[DeqFlags] = {true, true, true, true, true};
    if (j >= 0 && j < DeqFlags)
        flags[j] = deqPass;
    const float A = amplitude(G);
    // Below, at and above the band's frequency: a low shelf shows its gain at 40 Hz, a peak at 800
    // Hz and a high shelf at 6000 Hz, so a wrong shape misses at least one probe.
    for (float f : {40.0f, 800.0f, 6000.0f}) {
        const float db = bandResponseDb(d, flags, j, f);
        float expected = 0;
        if (drawnAs == QLatin1String("peak"))
            expected = peakDb(f, F, Q, A);
        else if (drawnAs == QLatin1String("low"))
            expected = lowShelfDb(f, F, Q, A);
        else if (drawnAs == QLatin1String("high"))
            expected = highShelfDb(f, F, Q, A);
        QVERIFY(std::abs(db - expected) < 1e-5f);
    }
}

void tst_GeqResponse::grids_data()
{
    QTest::addColumn<bool>("sum");
    QTest::addColumn<int>("i");
    QTest::addColumn<double>("hz");
    // These points fit 24 steps of 1/20 octave per base, with the base doubling from 15.625 Hz.
    // Point 8 is 15.625 * 2^(8/20) = 20.617. Point 23 reaches 34.668, yet point 24 restarts at
    // 31.25, so the frequencies do not rise throughout.
    QTest::newRow("band grid first point") << false << 8 << 20.617;
    QTest::newRow("band grid end of the first base") << false << 23 << 34.668;
    QTest::newRow("band grid steps back at a new base") << false << 24 << 31.25;
    // Point 251 would be 16000 * 2^(11/20), about 23400 Hz, and is held at 20000, as is the last
    // point.
    QTest::newRow("band grid capped") << false << 251 << 20000.0;
    QTest::newRow("band grid last point") << false << 252 << 20000.0;
    // Here a base has 72 steps of 1/72 octave, so the next base continues without a step back:
    // point 27 is 15.625 * 2^(27/72) = 20.26 Hz.
    QTest::newRow("summed grid first point") << true << 27 << 20.26;
    QTest::newRow("summed grid base 2") << true << 72 << 31.25;
    QTest::newRow("summed grid last point") << true << 743 << 19966.0;
}

void tst_GeqResponse::grids()
{
    QFETCH(bool, sum);
    QFETCH(int, i);
    QFETCH(double, hz);
    const double f = sum ? sumGridFrequency(i) : bandGridFrequency(i);
    // The allowance grows with frequency because the expected values are rounded: about 0.011 Hz
    // at 20 Hz and 1.01 Hz at 20 kHz.
    QVERIFY2(std::abs(f - hz) < 0.01 + 5e-5 * hz, qPrintable(QString::number(f, 'g', 8)));
}

void tst_GeqResponse::degenerateInputsStayFinite_data()
{
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("fc");
    QTest::addColumn<float>("q");
    // Plain ratios such as f / fc or 1 / Q would divide by zero, or turn into 0 / 0, in several of
    // these rows.
    QTest::newRow("Q 0") << 1000.0f << 1000.0f << 0.0f;
    QTest::newRow("Q 0 away from the corner") << 50.0f << 1000.0f << 0.0f;
    QTest::newRow("negative Q") << 900.0f << 1000.0f << -2.0f;
    QTest::newRow("corner at 0 Hz") << 1000.0f << 0.0f << 1.0f;
    QTest::newRow("frequency 0 Hz") << 0.0f << 1000.0f << 1.0f;
    QTest::newRow("both 0 Hz") << 0.0f << 0.0f << 0.0f;
    QTest::newRow("infinite corner") << 1000.0f << INFINITY << 1.0f;
    QTest::newRow("NaN Q") << 1000.0f << 1000.0f << NAN;
}

void tst_GeqResponse::degenerateInputsStayFinite()
{
    QFETCH(float, f);
    QFETCH(float, fc);
    QFETCH(float, q);
    // About -24, 0 and +24 dB, so cutting, neutral and boosting bands are each tried.
    for (float A : {0.25f, 1.0f, 4.0f}) {
        QVERIFY(std::isfinite(peakDb(f, fc, q, A)));
        QVERIFY(std::isfinite(lowShelfDb(f, fc, q, A)));
        QVERIFY(std::isfinite(highShelfDb(f, fc, q, A)));
    }
    QVERIFY(std::isfinite(highPassDb(f, fc, q)));
    QVERIFY(std::isfinite(lowPassDb(f, fc, q)));
    CutTable t;
    t.setCutTable(0, 1, 8, 0);
    t.setCutTable(1, 1, 8, 0);
    QVERIFY(std::isfinite(t.cutResponseDb(f, fc, fc)));
    // A Q of 0 is drawn as 0.05.
    QCOMPARE(peakDb(800, 1000, 0, 2), peakDb(800, 1000, 0.05f, 2));
}

void tst_GeqResponse::curves()
{
    ChartData d;
    d.count = 3;
    const float F[3] = {100, 1000, 8000};
    for (int j = 0; j < 3; ++j) {
        d.F[j] = F[j];
        // Gains of -4, -1 and 2 dB, on a peak, a low shelf and a high shelf in turn, as the type
        // equals the index.
        d.G[j] = float(3 * j - 4);
        d.Q[j] = 1.5f;
        d.type[j] = j;
    }
    d.hpFreq = 50;
    d.lpFreq = 12000;
    CutTable t;
    t.setCutTable(0, 2, 3, 0);
    t.setCutTable(1, 1, 2, 0);

    std::vector<ChartPoint> band;
    bandCurve(d, AllPass, 1, band);
    // Grid points 8 to 252 inclusive make 245, so element 0 of the curve is grid point 8. The
    // summed curve's 717 points are 27 to 743.
    QCOMPARE(int(band.size()), 245);
    QCOMPARE(band.front().freq, bandGridFrequency(8));
    QCOMPARE(band[100].db, bandResponseDb(d, AllPass, 1, band[100].freq));

    std::vector<ChartPoint> sum;
    // The same vector is reused for all four counts, so its size would grow if sumCurve() appended
    // instead of replacing. Counts -1 and 0 leave the cuts alone, and 40 is held at 31 bands.
    for (int count : {3, -1, 0, 40}) {
        d.count = count;
        sumCurve(d, AllPass, t, sum);
        QCOMPARE(int(sum.size()), 717);
        const int used = std::clamp(count, 0, 31);
        for (size_t i = 0; i < sum.size(); i += 11) {
            double expected = t.cutResponseDb(sum[i].freq, d.hpFreq, d.lpFreq);
            for (int j = 0; j < used; ++j)
                expected += bandResponseDb(d, AllPass, j, sum[i].freq);
            QVERIFY(std::isfinite(sum[i].db));
            QVERIFY(std::abs(sum[i].db - expected) < 1e-4);
        }
    }
}

void tst_GeqResponse::decodeChartCutType_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("order");
    // Valid codes run from 0 to 23, eight orders per family: family = code / 8 + 1 and order =
    // code % 8 + 1. Code 9 gives family 2, order 2.
    QTest::newRow("0") << 0 << true << 1 << 1;
    QTest::newRow("9") << 9 << true << 2 << 2;
    QTest::newRow("23") << 23 << true << 3 << 8;
    QTest::newRow("24 keeps") << 24 << false << 7 << 7;
    QTest::newRow("-1 keeps") << -1 << false << 7 << 7;
}

void tst_GeqResponse::decodeChartCutType()
{
    QFETCH(int, code);
    QFETCH(bool, valid);
    QFETCH(int, family);
    QFETCH(int, order);
    // Family 7 does not exist, so a rejected code that still wrote a decoded family would show.
    int f = 7, o = 7;
    QCOMPARE(GeqResponse::decodeChartCutType(code, f, o), valid);
    QCOMPARE(f, family);
    QCOMPARE(o, order);
}

// Runs without a GUI application object, since only numbers are tested. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_GeqResponse)
#include "tst_geqresponse.moc"
