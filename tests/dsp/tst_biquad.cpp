/*
 * Checks single filter sections: the coefficients a design call produces, and the level and phase
 * those coefficients give at chosen frequencies. Reference rows and closed-form cases cover normal
 * inputs, and further tests cover rejected arguments, band type mapping and frequencies at the
 * edges of the range. A test typically designs into a local BiquadCoeffs, passes that to
 * sectionResponse, and turns the complex result into dB or degrees. The tests share no state, so
 * they can be run singly or reordered.
 */
#include "biquad.h"
#include "dspreference.h"
#include "dsptestutil.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using FilterType::SectionType;

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for its namesake, which then runs once per row.
class tst_Biquad : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void flatPeakAndLowQ();
    void firstOrderAllPass_data();
    void firstOrderAllPass();
    void undefinedInputsWriteNothing();
    void sectionTypeOf_data();
    void sectionTypeOf();
    void nyquistAndBeyondStayFinite_data();
    void nyquistAndBeyondStayFinite();
};

void tst_Biquad::matchesReference_data()
{
    QTest::addColumn<int>("row");
    // The row index is the only column, so the test reads the full reference record itself and the
    // parameters appear just in the row name.
    for (int i = 0; i < int(std::size(DspReference::sections)); ++i) {
        const auto &c = DspReference::sections[i];
        QTest::addRow("type %d, %g Hz, %g dB, Q %g", c.type, double(c.freq), double(c.gain), double(c.q)) << i;
    }
}

// Coefficients as the formulas give them; level and phase as scipy's freqz
// evaluates those coefficients.
void tst_Biquad::matchesReference()
{
    QFETCH(int, row);
    const auto &c = DspReference::sections[row];
    BiquadCoeffs k;
    k.a0 = -99; // must be overwritten
    QVERIFY(Biquad::designSection(SectionType(c.type), c.freq, c.gain, c.q, std::uint8_t(c.index), k));
    const double got[6] = {k.a0, k.a1, k.a2, k.b0, k.b1, k.b2};
    // The tolerance is absolute up to magnitude 1 and relative above it: a coefficient of 0.5 may
    // be off by 1e-9, one of 4 by 4e-9.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::abs(got[i] - c.coeffs[i]) <= 1e-9 * std::max(1.0, std::abs(c.coeffs[i])),
                 qPrintable(QStringLiteral("coefficient %1: %2 vs %3").arg(i).arg(got[i], 0, 'g', 15).arg(c.coeffs[i], 0, 'g', 15)));

    // Phase is compared only where the reference is above -150 dB, because close to a response
    // zero it is mostly rounding noise. angleDifference wraps, so 179.9 and -179.9 degrees count
    // as 0.2 apart.
    for (int p = 0; p < DspReference::ProbeCount; ++p) {
        const std::complex<double> h = Biquad::sectionResponse(k, DspReference::probeHz[p]);
        const double db = Biquad::magnitudeDb(h.real(), h.imag());
        COMPARE_LEVEL(db, c.db[p], 1e-6, QStringLiteral("level at %1 Hz").arg(double(DspReference::probeHz[p])));
        if (c.db[p] > -150.0)
            QVERIFY2(angleDifference(Biquad::phaseDegrees(h), c.phase[p]) < 1e-6,
                     qPrintable(QStringLiteral("phase at %1 Hz: %2 vs %3")
                                    .arg(double(DspReference::probeHz[p]))
                                    .arg(Biquad::phaseDegrees(h))
                                    .arg(c.phase[p])));
    }
}

void tst_Biquad::flatPeakAndLowQ()
{
    BiquadCoeffs k;
    // With 0 dB of gain the numerator must equal the denominator, so the response is 1 at every
    // frequency whatever the Q.
    QVERIFY(Biquad::designSection(SectionType::Peaking, 1000, 0, 2, 0, k));
    QCOMPARE(k.b0, k.a0);
    QCOMPARE(k.b1, k.a1);
    QCOMPARE(k.b2, k.a2);
    for (float f : {20.0f, 1000.0f, 15000.0f}) {
        const auto h = Biquad::sectionResponse(k, f);
        QVERIFY(std::abs(Biquad::magnitudeDb(h.real(), h.imag())) < 1e-12);
    }

    // A Q below 0.05, zero and negative included, is drawn as 0.05.
    BiquadCoeffs at005, at0, negative;
    Biquad::designSection(SectionType::Peaking, 500, 6, 0.05f, 0, at005);
    Biquad::designSection(SectionType::Peaking, 500, 6, 0.0f, 0, at0);
    Biquad::designSection(SectionType::Peaking, 500, 6, -3.0f, 0, negative);
    // (0.05f lies a little above the double 0.05.)
    for (const BiquadCoeffs &k2 : {at0, negative}) {
        QVERIFY(std::abs(k2.a0 - at005.a0) < 1e-7);
        QVERIFY(std::abs(k2.b0 - at005.b0) < 1e-7);
        QVERIFY(std::abs(k2.b2 - at005.b2) < 1e-7);
    }
}

void tst_Biquad::firstOrderAllPass_data()
{
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("plain") << 1000.0f << 0.0f << 1.0f << 0;
    // Same frequency as the row above, so the expected coefficients are identical; only the
    // arguments that must have no effect change.
    QTest::newRow("gain, Q and index ignored") << 1000.0f << 12.0f << 7.0f << 200;
    QTest::newRow("low") << 40.0f << -20.0f << 0.0f << 3;
}

// b = (-e^(-w0), 1, 0), a = (1, -e^(-w0), 0): 0 dB everywhere.
void tst_Biquad::firstOrderAllPass()
{
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, index);
    BiquadCoeffs k;
    QVERIFY(Biquad::designSection(SectionType::AllPass1, freq, gain, q, std::uint8_t(index), k));
    // At 1000 Hz and a 48000 Hz sample rate the exponent is -0.1309 and p is about 0.8773, so a1
    // and b0 must both be about -0.8773. The sums below are near zero when the sign is right.
    const double p = std::exp(-2 * Biquad::Pi * freq / 48000.0);
    QCOMPARE(k.a0, 1.0);
    QVERIFY(std::abs(k.a1 + p) < 1e-12);
    // QCOMPARE on doubles is relative, so comparing with 0.0 accepts nothing but an exact zero.
    QCOMPARE(k.a2, 0.0);
    QVERIFY(std::abs(k.b0 + p) < 1e-12);
    QCOMPARE(k.b1, 1.0);
    QCOMPARE(k.b2, 0.0);
    for (float f : {1.0f, 100.0f, 1000.0f, 23000.0f}) {
        const auto h = Biquad::sectionResponse(k, f);
        QVERIFY(std::abs(Biquad::magnitudeDb(h.real(), h.imag())) < 1e-9);
    }
}

void tst_Biquad::undefinedInputsWriteNothing()
{
    const BiquadCoeffs marker {7, 7, 7, 7, 7, 7};
    // Types 0 to 16 can be designed, which makes 17 the first value that must be refused. The
    // marker shows that a refused call leaves the caller's coefficients as they were.
    for (int type : {17, 100, 255}) {
        BiquadCoeffs k = marker;
        QVERIFY(!Biquad::designSection(SectionType(type), 1000, 3, 1, 0, k));
        QCOMPARE(k.a0, 7.0);
        QCOMPARE(k.b2, 7.0);
    }
    // The Butterworth table has 16 entries.
    for (SectionType t : {SectionType::LowPassButterworth, SectionType::HighPassButterworth}) {
        BiquadCoeffs k = marker;
        QVERIFY(!Biquad::designSection(t, 1000, 0, 0.5f, 16, k));
        QCOMPARE(k.a1, 7.0);
        // Index 15 is the last valid entry; its success shows that the refusal above came from the
        // index and not from the other arguments.
        QVERIFY(Biquad::designSection(t, 1000, 0, 0.5f, 15, k));
    }
}

void tst_Biquad::sectionTypeOf_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("section");
    // Band types 0 to 2 map to 1 to 3, then the numbering jumps: 3 maps to 12 and 7 to 16. Values
    // from 8 up fall back to 1, the same section as band type 0.
    const int expected[8] = {1, 2, 3, 12, 13, 14, 15, 16};
    for (int b = 0; b < 8; ++b)
        QTest::addRow("band type %d", b) << b << expected[b];
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("127") << 127 << 1;
    QTest::newRow("255") << 255 << 1;
}

void tst_Biquad::sectionTypeOf()
{
    QFETCH(int, band);
    QFETCH(int, section);
    QCOMPARE(int(Biquad::sectionTypeOf(std::uint8_t(band))), section);
}

void tst_Biquad::nyquistAndBeyondStayFinite_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("freq");
    for (int type = 0; type <= 16; ++type) {
        QTest::addRow("type %d at 24000 Hz", type) << type << 24000.0f;
        QTest::addRow("type %d at 30000 Hz", type) << type << 30000.0f;
        QTest::addRow("type %d at 0 Hz", type) << type << 0.0f;
    }
}

// A design at or past Nyquist would put a pole on the unit circle: its own
// frequency then evaluates to 0/0.
void tst_Biquad::nyquistAndBeyondStayFinite()
{
    QFETCH(int, type);
    QFETCH(float, freq);
    BiquadCoeffs k;
    // These frequencies must still be accepted, unlike an unknown type, so the design has to
    // return true before the response is probed.
    QVERIFY(Biquad::designSection(SectionType(type), freq, 6, 2, 0, k));
    // The probes sit on both sides of 24000 Hz and exactly on it, where a pole on the unit circle
    // would show up as a NaN or an infinity.
    for (float f : {1.0f, 1000.0f, 23999.0f, 24000.0f, 24000.564f, 30000.0f}) {
        const auto h = Biquad::sectionResponse(k, f);
        QVERIFY2(std::isfinite(h.real()) && std::isfinite(h.imag()), qPrintable(QString::number(double(f))));
    }
}

QTEST_GUILESS_MAIN(tst_Biquad)
#include "tst_biquad.moc"
