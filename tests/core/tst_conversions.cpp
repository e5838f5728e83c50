/*
 * Runs AllData's conversions against tables of expected results: typed text to numbers, numbers to
 * table indexes and display text, and integers to and from big-endian bytes. Each _data() slot
 * fills a table of named rows, and Qt Test calls the slot of the same name once per row. The two
 * int32 slots have no table and work on fixed buffers. The slots share no fixture, so none depends
 * on another having run.
 */
#include "alldata.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>

class tst_Conversions : public QObject
{
    Q_OBJECT

private slots:
    void numericText_data();
    void numericText();
    void qToIndex_data();
    void qToIndex();
    void clampFrequency_data();
    void clampFrequency();
    void typedFrequency_data();
    void typedFrequency();
    void ratioText_data();
    void ratioText();
    void int32BigEndian();
    void readInt32BENeverReadsPastItsInput();
};

void tst_Conversions::numericText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("dB suffix") << "-12.5 dB" << "-12.5";
    QTest::newRow("thousands separator") << "1,000 Hz" << "1000";
    // The result need not parse as a number: signs and points stay wherever they stood, so code
    // that converts it must cope with that.
    QTest::newRow("only signs and dots kept") << "a-b.c" << "-.";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("several signs kept") << "--1..2" << "--1..2";
    // QChar::isDigit() accepts full-width digits too, so the filter has to test for 0 to 9 itself.
    QTest::newRow("non-latin digits dropped") << QString::fromUtf8("１２3") << "3";
}

void tst_Conversions::numericText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(AllData::numericText(in), out);
}

// The index is ten times q, cut down to a whole number and held within 3 to 150: 14.99 gives 149
// rather than 150, and -2.0 gives 3.
void tst_Conversions::qToIndex_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("0.1") << 0.1f << 3;
    QTest::newRow("0.3 float is above the double 0.3") << 0.3f << 3;
    QTest::newRow("0.35") << 0.35f << 3;
    // 0.7f lies just below 0.7, so ten times it in double is about 6.9999999, and cutting that
    // down directly would give 6.
    QTest::newRow("0.7") << 0.7f << 7;
    QTest::newRow("1.0") << 1.0f << 10;
    QTest::newRow("2.3") << 2.3f << 23;
    QTest::newRow("14.99") << 14.99f << 149;
    QTest::newRow("15") << 15.0f << 150;
    QTest::newRow("40") << 40.0f << 150;
    QTest::newRow("negative") << -2.0f << 3;
}

void tst_Conversions::qToIndex()
{
    QFETCH(float, q);
    QFETCH(int, index);
    QCOMPARE(AllData::qToIndex(q), index);
}

void tst_Conversions::clampFrequency_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("out");
    QTest::newRow("19") << 19 << 20;
    QTest::newRow("20") << 20 << 20;
    QTest::newRow("1000") << 1000 << 1000;
    QTest::newRow("20000") << 20000 << 20000;
    QTest::newRow("25000") << 25000 << 20000;
    QTest::newRow("-5") << -5 << 20;
}

void tst_Conversions::clampFrequency()
{
    QFETCH(int, hz);
    QFETCH(int, out);
    QCOMPARE(AllData::clampFrequency(hz), out);
}

void tst_Conversions::typedFrequency_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hz");
    QTest::newRow("whole") << "1000" << 1000;
    QTest::newRow("decimal rounds up") << "1000.5" << 1001;
    QTest::newRow("decimal rounds down") << "999.4" << 999;
    QTest::newRow("decimal zero") << "2500.0" << 2500;
    QTest::newRow("unit letters dropped") << "1000Hz" << 1000;
    QTest::newRow("1k reads 1") << "1k" << 20;
    QTest::newRow("below the range") << "10" << 20;
    QTest::newRow("above the range") << "25000" << 20000;
    // The limit has to be applied before the value becomes an int; this one does not even fit in
    // 64 bits.
    QTest::newRow("far above any int") << "99999999999999999999" << 20000;
    QTest::newRow("negative") << "-300" << 20;
    // Text that yields no number ends at 20, just like a value below the range, so the result
    // cannot tell the two apart.
    QTest::newRow("empty") << "" << 20;
    QTest::newRow("letters only") << "abc" << 20;
    QTest::newRow("two points") << "1.2.3" << 20;
}

void tst_Conversions::typedFrequency()
{
    QFETCH(QString, text);
    QFETCH(int, hz);
    QCOMPARE(AllData::typedFrequency(text), hz);
}

void tst_Conversions::ratioText_data()
{
    QTest::addColumn<uint>("r");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0u << "1.00 : 1";
    QTest::newRow("50") << 50u << "2.00 : 1";
    // The ratio is 100 / (100 - r), here 100 / 34. From 100 on the divisor would be zero or wrap
    // around, so INF is shown instead.
    QTest::newRow("66") << 66u << "2.94 : 1";
    QTest::newRow("99") << 99u << "100.00 : 1";
    QTest::newRow("100") << 100u << "INF : 1";
    QTest::newRow("255") << 255u << "INF : 1";
    QTest::newRow("negative passed in") << uint(-1) << "INF : 1";
}

void tst_Conversions::ratioText()
{
    QFETCH(uint, r);
    QFETCH(QString, text);
    QCOMPARE(AllData::ratioText(r), text);
}

void tst_Conversions::int32BigEndian()
{
    // The leading x, hex 78, shows that values go behind what the array already holds.
    QByteArray out("x");
    const int values[] = { 258, -1 };
    AllData::appendInt32BE(values, &out, 2);
    QCOMPARE(out, QByteArray::fromHex("78" "00000102" "ffffffff"));
    // A count of zero or less appends nothing, so the size stays at 1 + 4 + 4 = 9.
    AllData::appendInt32BE(values, &out, 0);
    AllData::appendInt32BE(values, &out, -3);
    QCOMPARE(out.size(), 9);

    // A coefficient travels as its IEEE pattern.
    int pattern = 0;
    QCOMPARE(AllData::readInt32BE(QByteArray::fromHex("3f800000"), &pattern, 1), 1);
    float f = 0;
    std::memcpy(&f, &pattern, sizeof f);
    QCOMPARE(f, 1.0f);

    int back[2] = {};
    QCOMPARE(AllData::readInt32BE(out.mid(1), back, 2), 2);
    QCOMPARE(back[0], 258);
    QCOMPARE(back[1], -1);
}

void tst_Conversions::readInt32BENeverReadsPastItsInput()
{
    int values[4] = { 7, 7, 7, 7 };
    // Nine bytes hold two whole values; the rest is left alone.
    QCOMPARE(AllData::readInt32BE(QByteArray::fromHex("000000010000000203"), values, 4), 2);
    QCOMPARE(values[0], 1);
    QCOMPARE(values[1], 2);
    QCOMPARE(values[2], 7);
    QCOMPARE(AllData::readInt32BE(QByteArray(), values, 4), 0);
    // Eight zero bytes are available but no value is asked for; storing one would turn values[0]
    // from 1 into 0.
    QCOMPARE(AllData::readInt32BE(QByteArray(8, '\0'), values, 0), 0);
    QCOMPARE(values[0], 1);
}

QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_conversions.moc"
