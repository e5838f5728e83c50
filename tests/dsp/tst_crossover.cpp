/*
 * Checks the section lists built for low-cut and high-cut crossover filters. A family code, a
 * slope in dB per octave and a corner frequency go through cascade() to the builder for the chosen
 * side, and cascadeDb() reduces the returned list to one level at one frequency. Those levels are
 * compared with reference tables and known corner values, while other tests look inside the list
 * at its length, its unity padding and the Q of its sections. In these tests family 1 is
 * Linkwitz-Riley, 2 is Butterworth and 3 is Bessel.
 */
#include "crossover.h"
#include "dspreference.h"
#include "dsptestutil.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Sections in series multiply their responses, so their dB levels add: two sections at -3.0103 dB
// give -6.0206 dB. An empty list leaves the sum at 0.
double cascadeDb(const SectionList &list, float f)
{
    double sum = 0;
    for (const BiquadCoeffs &k : list) {
        const auto h = Biquad::sectionResponse(k, f);
        sum += Biquad::magnitudeDb(h.real(), h.imag());
    }
    return sum;
}

// Side 1 selects the high cut and any other value the low cut. Family and slope are narrowed to 8
// bits, so test values must stay within 0 to 255 or they would wrap to another case.
SectionList cascade(int side, int family, int slope, float f)
{
    return side == 1 ? Crossover::highCutSections(std::uint8_t(family), std::uint8_t(slope), f)
                     : Crossover::lowCutSections(std::uint8_t(family), std::uint8_t(slope), f);
}

// The comparison is exact on purpose of counting: a section that is merely close to unity counts
// as part of the filter.
bool isUnity(const BiquadCoeffs &k)
{
    return k.a0 == 1 && k.a1 == 0 && k.a2 == 0 && k.b0 == 1 && k.b1 == 0 && k.b2 == 0;
}

// 2Q of a second-order section designed with a0 = 1 + alpha, alpha = s / 2Q.
double twoQOf(const BiquadCoeffs &k, float f)
{
    // f must be the frequency the section was designed for. At 1000 Hz s is about 0.1305, so a0 =
    // 1.04995 gives 2Q of about 2.613. A unity section has a0 = 1 and would divide by zero.
    const double s = std::sin(2 * Biquad::Pi * f / 48000.0);
    return s / (k.a0 - 1.0);
}

} // namespace

class tst_Crossover : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void worked_data();
    void worked();
    void listShapes_data();
    void listShapes();
    void butterworth24Sections();
    void linkwitzRiley48IsButterworthPairTwice();
};

void tst_Crossover::matchesReference_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(DspReference::cascades)); ++i) {
        const auto &c = DspReference::cascades[i];
        QTest::addRow("%s family %d, %d dB/oct at %g Hz (%s)", c.side ? "high cut" : "low cut", c.family, c.slope,
                      double(c.freq), c.reference)
            << i;
    }
}

// Butterworth and even Linkwitz-Riley slopes against scipy's butter, the 12 dB
// Bessel pair against scipy's bessel; the other rows by sosfreqz of their sections.
void tst_Crossover::matchesReference()
{
    QFETCH(int, row);
    const auto &c = DspReference::cascades[row];
    const SectionList list = cascade(c.side, c.family, c.slope, c.freq);
    // Every reference row must yield a full list of four, with unused places filled by unity
    // sections that add 0 dB.
    QCOMPARE(list.count, 4);
    for (int p = 0; p < DspReference::ProbeCount; ++p) {
        const double db = cascadeDb(list, DspReference::probeHz[p]);
        // The table's 2Q values are single precision: a few 1e-8 off the exact Q.
        COMPARE_LEVEL(db, c.db[p], 1e-4 + 1e-6 * std::abs(c.db[p]),
                      QStringLiteral("level at %1 Hz").arg(double(DspReference::probeHz[p])));
    }
}

void tst_Crossover::worked_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");
    QTest::addColumn<double>("atCorner");
    // The corner levels follow from the magnitude there: 1/sqrt(2) is -3.0103 dB, 1/2 is -6.0206
    // dB and 1/sqrt(3) is -4.7712 dB. They do not depend on slope within the Butterworth or
    // Linkwitz-Riley rows.
    QTest::newRow("Butterworth 24 high cut") << 1 << 2 << 24 << -3.0103;
    QTest::newRow("Butterworth 24 low cut") << 0 << 2 << 24 << -3.0103;
    QTest::newRow("Linkwitz-Riley 24 high cut") << 1 << 1 << 24 << -6.0206;
    QTest::newRow("Linkwitz-Riley 24 low cut") << 0 << 1 << 24 << -6.0206;
    QTest::newRow("Linkwitz-Riley 48 high cut") << 1 << 1 << 48 << -6.0206;
    QTest::newRow("Linkwitz-Riley 48 low cut") << 0 << 1 << 48 << -6.0206;
    QTest::newRow("Bessel 12 high cut") << 1 << 3 << 12 << -4.7712;
    QTest::newRow("Bessel 12 low cut") << 0 << 3 << 12 << -4.7712;
}

void tst_Crossover::worked()
{
    QFETCH(int, side);
    QFETCH(int, family);
    QFETCH(int, slope);
    QFETCH(double, atCorner);
    // The filter is designed and measured at the same 1000 Hz, so this reads the level exactly at
    // the corner.
    QVERIFY(std::abs(cascadeDb(cascade(side, family, slope, 1000), 1000) - atCorner) < 1e-3);
}

void tst_Crossover::listShapes_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("unity");
    // Each 6 dB of slope is one filter order and a section holds at most two. Slope 36 is order 6,
    // so three sections and one unity; slope 42 is order 7, so four sections and no room for
    // padding. Undefined combinations give an empty list, unlike family 0, which gives two unity
    // sections.
    QTest::newRow("family 0 gives two unity sections") << 0 << 24 << 2 << 2;
    QTest::newRow("family 0 whatever the slope") << 0 << 7 << 2 << 2;
    QTest::newRow("Butterworth 6: one first-order section") << 2 << 6 << 4 << 3;
    QTest::newRow("Butterworth 36: three sections") << 2 << 36 << 4 << 1;
    QTest::newRow("Linkwitz-Riley 42: four sections") << 1 << 42 << 4 << 0;
    QTest::newRow("Bessel 30") << 3 << 30 << 4 << 1;
    QTest::newRow("Linkwitz-Riley 6 is not defined") << 1 << 6 << 0 << 0;
    QTest::newRow("Bessel 6 is not defined") << 3 << 6 << 0 << 0;
    QTest::newRow("slope not a multiple of 6") << 2 << 20 << 0 << 0;
    QTest::newRow("slope 0") << 2 << 0 << 0 << 0;
    QTest::newRow("slope 54") << 2 << 54 << 0 << 0;
    QTest::newRow("family 4") << 4 << 24 << 0 << 0;
    QTest::newRow("family 255") << 255 << 24 << 0 << 0;
}

// Both sides build the same shape; an empty list adds 0 dB.
void tst_Crossover::listShapes()
{
    QFETCH(int, family);
    QFETCH(int, slope);
    QFETCH(int, count);
    QFETCH(int, unity);
    for (int side : {0, 1}) {
        const SectionList list = cascade(side, family, slope, 500);
        // A failed QCOMPARE leaves the test at once, so the indexing below runs only when the list
        // has the expected length.
        QCOMPARE(list.count, count);
        QCOMPARE(int(std::count_if(list.begin(), list.end(), isUnity)), unity);
        // Unity sections are appended after the filter's own.
        for (int i = count - unity; i < count; ++i)
            QVERIFY(isUnity(list.section[size_t(i)]));
        // With no filter section in the list, the level must be exactly 0, not just close to it.
        if (count == 0 || count == unity)
            QCOMPARE(cascadeDb(list, 500), 0.0);
    }
    // A zero a2 leaves a single pole, which is what makes the section first order.
    if (family == 2 && slope == 6) {
        const SectionList lp = Crossover::highCutSections(2, 6, 500);
        QCOMPARE(lp.section[0].a2, 0.0);
        QCOMPARE(lp.section[0].b0, lp.section[0].b1); // first-order low-pass: b = (s, s)
    }
}

void tst_Crossover::butterworth24Sections()
{
    const SectionList list = Crossover::highCutSections(2, 24, 1000);
    // At the corner a section's gain equals its Q. The Butterworth pair has Q 1.3066 and 0.5412,
    // whose product 0.7071 is -3.01 dB; two Linkwitz-Riley sections of 0.7071 give 0.5, or -6.02
    // dB. The order of the sections is checked too, higher Q first.
    QVERIFY(std::abs(twoQOf(list.section[0], 1000) - 2.61312604) < 1e-6);
    QVERIFY(std::abs(twoQOf(list.section[1], 1000) - 1.08239222) < 1e-6);
    const SectionList lr = Crossover::lowCutSections(1, 24, 1000);
    QVERIFY(std::abs(twoQOf(lr.section[0], 1000) - 1.41421354) < 1e-6);
    QVERIFY(std::abs(twoQOf(lr.section[1], 1000) - 1.41421354) < 1e-6);
}

void tst_Crossover::linkwitzRiley48IsButterworthPairTwice()
{
    for (int side : {0, 1}) {
        const SectionList lr = cascade(side, 1, 48, 2500);
        const SectionList bw = cascade(side, 2, 24, 2500);
        // Sections 0 to 3 are matched with Butterworth sections 0, 1, 0, 1, so the pair must
        // repeat in that order. Running it twice doubles every dB level, which turns -3.0103 at
        // the corner into -6.0206.
        for (int i = 0; i < 4; ++i) {
            const BiquadCoeffs &a = lr.section[size_t(i)];
            const BiquadCoeffs &b = bw.section[size_t(i % 2)];
            QCOMPARE(a.a0, b.a0);
            QCOMPARE(a.a1, b.a1);
            QCOMPARE(a.b0, b.b0);
        }
    }
}

// Generates a main() without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Crossover)
#include "tst_crossover.moc"
