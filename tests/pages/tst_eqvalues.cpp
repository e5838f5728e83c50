/*
 * Pins down the EqValues conversions with data tables, each row giving an input and the exact
 * result expected. The gain rows share one scale: a word is tenths of a dB above -40, so 400 means
 * 0 dB and 600 means +20 dB. One set of tests reads words as dB, another goes back from dB to
 * words, and the rest cover Q, text, crossover types and band counts. The tests keep no state
 * between them, so they can run in any order.
 */
#include "eqvalues.h"

#include <QTest>

#include <algorithm>

// How the equaliser pages turn gain words, dB, Q and crossover types into
// one another.
class tst_EqValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // both names must change together.
    void wordsAsDb_data();
    void wordsAsDb();
    void dynamicBandSign_data();
    void dynamicBandSign();
    void dbAsWord_data();
    void dbAsWord();
    void dynamicWord_data();
    void dynamicWord();
    void qByte_data();
    void qByte();
    void dbText_data();
    void dbText();
    void cutTypes_data();
    void cutTypes();
    void bandsInUse_data();
    void bandsInUse();
    void anyTypedNumber_data();
    void anyTypedNumber();
};

void tst_EqValues::wordsAsDb_data()
{
    // The same word goes through four readings that differ only near the ends of the range; from
    // 455 up all four agree.
    QTest::addColumn<int>("word");
    QTest::addColumn<float>("graphic");
    QTest::addColumn<float>("dynamic");
    QTest::addColumn<float>("parametric");
    QTest::addColumn<float>("maximumEffect");

    QTest::newRow("0") << 0 << -30.f << -20.f << -40.f << 0.f;
    QTest::newRow("100") << 100 << -30.f << -20.f << -30.f << 0.f;
    // Graphic is not a plain clamp at -30: word 150 would be -25 dB, as parametric gives, yet
    // graphic reads -30, while 200 reads -20 in all three gain columns.
    QTest::newRow("150") << 150 << -30.f << -20.f << -25.f << 0.f;
    QTest::newRow("200") << 200 << -20.f << -20.f << -20.f << 0.f;
    QTest::newRow("350") << 350 << -5.f << -5.f << -5.f << 0.f;
    QTest::newRow("400") << 400 << 0.f << 0.f << 0.f << 0.f;
    // The maximum effect follows the gain only above 400: (455 - 400) / 10 = 5.5, and 0 for words
    // at or below 400.
    QTest::newRow("455") << 455 << 5.5f << 5.5f << 5.5f << 5.5f;
    QTest::newRow("523") << 523 << 12.3f << 12.3f << 12.3f << 12.3f;
    QTest::newRow("600") << 600 << 20.f << 20.f << 20.f << 20.f;
    QTest::newRow("610") << 610 << 20.f << 20.f << 20.f << 20.f;
    QTest::newRow("65535") << 65535 << 20.f << 20.f << 20.f << 20.f;
}

void tst_EqValues::wordsAsDb()
{
    QFETCH(int, word);
    QFETCH(float, graphic);
    QFETCH(float, dynamic);
    QFETCH(float, parametric);
    QFETCH(float, maximumEffect);
    QCOMPARE(EqValues::graphicDb(word), graphic);
    QCOMPARE(EqValues::dynamicDb(word), dynamic);
    QCOMPARE(EqValues::parametricDb(word), parametric);
    QCOMPARE(EqValues::maximumEffectDb(word), maximumEffect);
}

void tst_EqValues::dynamicBandSign_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<float>("db");

    // The word carries only a size and the mode supplies the sign: 450 is 5 dB, negative in modes
    // 1 and 2, positive in modes 3 and 4.
    QTest::newRow("cut above") << 450 << 1 << true << -5.f;
    QTest::newRow("cut below") << 450 << 2 << true << -5.f;
    QTest::newRow("boost above") << 450 << 3 << true << 5.f;
    // Word 700 would be 30 dB, so the size is held to 20.
    QTest::newRow("boost below") << 700 << 4 << true << 20.f;
    QTest::newRow("no mode") << 450 << 0 << false << 0.f;
    QTest::newRow("mode 5") << 450 << 5 << false << 0.f;
}

void tst_EqValues::dynamicBandSign()
{
    QFETCH(int, word);
    QFETCH(int, mode);
    QFETCH(bool, shown);
    QFETCH(float, db);
    // Starts at 0 so that the rows without a valid mode compare a defined value even if the call
    // leaves it alone.
    float got = 0;
    QCOMPARE(EqValues::dynamicBandDb(word, mode, &got), shown);
    QCOMPARE(got, db);
}

void tst_EqValues::dbAsWord_data()
{
    QTest::addColumn<float>("db");
    QTest::addColumn<int>("word");

    // The fraction is dropped from the word, not from the dB: -0.05 gives 399.5 and so 399, one
    // step below 0 dB, while +0.05 gives 400.5 and so 400.
    QTest::newRow("-0.05 rounds toward zero") << -0.05f << 399;
    QTest::newRow("+0.05 rounds toward zero") << 0.05f << 400;
    QTest::newRow("+3.57") << 3.57f << 435;
    QTest::newRow("-40") << -40.f << 0;
    QTest::newRow("+20") << 20.f << 600;
    // Tenths whose single-precision form lies just below them keep their word.
    QTest::newRow("12.9 is 529, not 528") << 12.9f << 529;
    // Stored as about -0.30000001, this comes to just under 397, and a bare truncation would give
    // 396.
    QTest::newRow("-0.3 is 397, not 396") << -0.3f << 397;
    QTest::newRow("-3.5") << -3.5f << 365;
}

void tst_EqValues::dbAsWord()
{
    QFETCH(float, db);
    QFETCH(int, word);
    QCOMPARE(EqValues::gainWord(db), word);
}

// Typed text may hold any number; none may overflow an int on its way.
void tst_EqValues::anyTypedNumber_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("wholeDb");     // held to -40..20
    QTest::addColumn<int>("word");        // gainWord held to 0..600

    QTest::newRow("3.7") << 3.7 << 3 << 437;
    QTest::newRow("1e24") << 1e24 << 20 << 600;
    QTest::newRow("-1e24") << -1e24 << -40 << 0;
    QTest::newRow("infinity") << qInf() << 20 << 600;
    QTest::newRow("-infinity") << -qInf() << -40 << 0;
    // NaN fails every ordered comparison, so a clamp alone would not settle it; it must come out
    // as 0 dB, word 400.
    QTest::newRow("NaN") << qQNaN() << 0 << 400;
}

void tst_EqValues::anyTypedNumber()
{
    QFETCH(double, typed);
    QFETCH(int, wholeDb);
    QFETCH(int, word);
    QCOMPARE(EqValues::wholeDb(typed, -40, 20), wholeDb);
    // The clamp belongs to the test: gainWord is asked only for an int that lands on the right
    // side of 0..600, not for one already within it.
    QCOMPARE(std::clamp(EqValues::gainWord(typed), 0, 600), word);
}

void tst_EqValues::dynamicWord_data()
{
    QTest::addColumn<float>("db");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("word");

    // The size is added to 400 whatever the sign: -7.5 dB in a cut band gives 400 + 75 = 475, the
    // same word as +7.5 in a boost band.
    QTest::newRow("cut band to -7.5") << -7.5f << 1 << 475;
    QTest::newRow("boost band to +7.5") << 7.5f << 3 << 475;
    QTest::newRow("cut band to -12.9") << -12.9f << 2 << 529;
    // The word holds a size within 0..20 dB whatever arrives.
    QTest::newRow("cut band to a boost") << 5.f << 1 << 400;
    QTest::newRow("boost band to a cut") << -5.f << 4 << 400;
    QTest::newRow("cut band beyond -20") << -30.f << 2 << 600;
    // -1 lies outside the 400..600 that the valid modes give here, so a caller can tell that there
    // is no word to use.
    QTest::newRow("no mode") << -5.f << 0 << -1;
}

void tst_EqValues::dynamicWord()
{
    QFETCH(float, db);
    QFETCH(int, mode);
    QFETCH(int, word);
    QCOMPARE(EqValues::dynamicGainWord(db, mode), word);
}

void tst_EqValues::qByte_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("tenths");

    // 0.9f is slightly less than 0.9, so cutting off ten times its value without allowance could
    // give 8 instead of 9.
    QTest::newRow("0.9") << 0.9f << 9;
    QTest::newRow("0.35 as the graph holds it") << 0.35f << 3;
    QTest::newRow("1.0") << 1.0f << 10;
    QTest::newRow("15") << 15.f << 150;
}

void tst_EqValues::qByte()
{
    QFETCH(float, q);
    QFETCH(int, tenths);
    QCOMPARE(EqValues::qByte(q), tenths);
}

void tst_EqValues::dbText_data()
{
    QTest::addColumn<float>("db");
    QTest::addColumn<QString>("text");

    // The sign is written even for zero, and whole values carry no decimal part. The literals
    // become QString as they enter the row, matching the column type.
    QTest::newRow("+3.5") << 3.5f << "+3.5dB";
    QTest::newRow("0") << 0.f << "+0dB";
    QTest::newRow("-0.5") << -0.5f << "-0.5dB";
    QTest::newRow("-40") << -40.f << "-40dB";
    QTest::newRow("+12.3") << 12.3f << "+12.3dB";
    QTest::newRow("-19.5") << -19.5f << "-19.5dB";
}

void tst_EqValues::dbText()
{
    QFETCH(float, db);
    QFETCH(QString, text);
    QCOMPARE(EqValues::dbText(db), text);
}

void tst_EqValues::cutTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");

    // The three arrays run in parallel, indexed by type. Families don't follow a regular pattern,
    // since Linkwitz appears only at 12, 24 and 48 dB, so a new type needs an entry in each array
    // at the same position.
    const char *const names[] = {"Bypass",      "Bworth-12dB", "Bessel-12dB", "Linkwitz-12dB", "Bworth-18dB",
                                 "Bessel-18dB", "Bworth-24dB", "Bessel-24dB", "Linkwitz-24dB", "Bworth-30dB",
                                 "Bessel-30dB", "Bworth-36dB", "Bessel-36dB", "Bworth-42dB",   "Bessel-42dB",
                                 "Bworth-48dB", "Bessel-48dB", "Linkwitz-48dB"};
    const int families[] = {0, 2, 3, 1, 2, 3, 2, 3, 1, 2, 3, 2, 3, 2, 3, 2, 3, 1};
    const int slopes[] = {0, 12, 12, 12, 18, 18, 24, 24, 24, 30, 30, 36, 36, 42, 42, 48, 48, 48};
    for (int t = 0; t < 18; ++t)
        QTest::newRow(names[t]) << t << names[t] << families[t] << slopes[t];
    // Types just past either end and far beyond must give the same family 0 and slope 0 as Bypass.
    QTest::newRow("18 draws as off") << 18 << "" << 0 << 0;
    QTest::newRow("255 draws as off") << 255 << "" << 0 << 0;
    QTest::newRow("-1 draws as off") << -1 << "" << 0 << 0;
}

void tst_EqValues::cutTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, family);
    QFETCH(int, slope);
    const QStringList names = EqValues::cutTypeNames();
    QCOMPARE(names.size(), 18);
    // value() returns a default QString for an index outside the list, where at() would assert, so
    // the out-of-range rows can go through the same line.
    QCOMPARE(names.value(type), name);
    QCOMPARE(int(EqValues::cutShape(type).family), family);
    QCOMPARE(int(EqValues::cutShape(type).slope), slope);
}

void tst_EqValues::bandsInUse_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("controls");
    QTest::addColumn<int>("bands");

    // The result is the smaller of count and controls, and never below 0: 10 of 15 gives 10, 31 of
    // 5 gives 5, -3 gives 0.
    QTest::newRow("15 of 15") << 15 << 15 << 15;
    QTest::newRow("10 of 15") << 10 << 15 << 10;
    QTest::newRow("31 held to the 5 DEQ controls") << 31 << 5 << 5;
    QTest::newRow("a huge count") << 0x7fffffff << 31 << 31;
    QTest::newRow("a negative count") << -3 << 31 << 0;
}

void tst_EqValues::bandsInUse()
{
    QFETCH(int, count);
    QFETCH(int, controls);
    QFETCH(int, bands);
    QCOMPARE(EqValues::bandsInUse(count, controls), bands);
}

// Runs the tests under a QCoreApplication, so no display is needed; a test that used widgets would
// need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(tst_EqValues)
#include "tst_eqvalues.moc"
