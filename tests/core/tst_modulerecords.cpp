/*
 * Compares the byte records AllData builds from its static state with bytes written out by hand. A
 * record starts with the marker F0 F1 F2 and a command byte; a header and data follow where the
 * command has them. The init slot fills the shared state before each test function and data row,
 * so the expected bytes follow from its values. The checks go from the header alone to whole
 * records, block lengths and the order of records in the full image.
 */
#include "alldata.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
const QByteArray kMarker = QByteArray::fromHex("F0F1F2");

} // namespace

class tst_ModuleRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rangeHeader_data();
    void rangeHeader();
    void record_data();
    void record();
    void recordSize_data();
    void recordSize();
    void stateRecordsOrder();
};

void tst_ModuleRecords::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_ModuleRecords::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    AllData::genLevel = 0x33;
    AllData::genMute = 127;
    // Inputs 0 to 3 get 1 to 4, so the routing record for output index 3 must carry 01 02 03 04 in
    // this order.
    for (int in = 0; in < 4; ++in)
        AllData::channelTable[in].routeToOutput[3] = quint8(in + 1);
    for (int k = 0; k < 8; ++k)
        AllData::genOutputs[k] = quint8(k & 1);
    AllData::linkChannel(3, 2);
    // Channels 4 to 11 are the eight outputs. Each FIR block reads 01 0200 03 03E8 4E20 3C: order
    // 512 is 0x0200, 1000 is 0x03E8 and 20000 is 0x4E20, high byte first, and 60 is 0x3C.
    for (int out = 4; out < 12; ++out) {
        FirParam &f = AllData::channelTable[out].fir;
        f.type = FirLowPass;
        f.order = 512;
        f.window = WindowHanning;
        f.freq1 = 1000;
        f.freq2 = 20000;
        f.attenuation = 60;
    }
}

void tst_ModuleRecords::rangeHeader_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QByteArray>("header");
    // A header is the type byte, 00 and the last index: 03 for four inputs, 07 for eight outputs.
    QTest::newRow("inputs") << 0 << -1 << -1 << hex("000003");
    QTest::newRow("outputs") << 1 << -1 << -1 << hex("010007");
    QTest::newRow("generator") << 0xFD << -1 << -1 << hex("FD0000");
    QTest::newRow("routing bytes") << 0 << 1 << 3 << hex("000003 0103");
    // The two routing bytes are added as a pair; with y = -1 the x is dropped as well.
    QTest::newRow("one routing byte absent") << 0 << 1 << -1 << hex("000003");
    QTest::newRow("other type") << 2 << 1 << 3 << QByteArray();
}

void tst_ModuleRecords::rangeHeader()
{
    QFETCH(int, type);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QByteArray, header);
    QCOMPARE(AllData::rangeHeader(type, x, y), header);
}

void tst_ModuleRecords::record_data()
{
    QTest::addColumn<QVector<int>>("args");     // command, type, x, y
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("gain of the generator")
        << QVector<int> { 0x01, 0xFD, -1, -1 } << hex("F0F1F2 01 FD0000 33");
    QTest::newRow("mute of the generator")
        << QVector<int> { 0x02, 0xFD, -1, -1 } << hex("F0F1F2 02 FD0000 7F");
    QTest::newRow("input routing for output index 3")
        << QVector<int> { 0x21, 0, 1, 3 } << hex("F0F1F2 21 000003 0103 01020304");
    QTest::newRow("generator routing of the image")
        << QVector<int> { 0x21, 1, 0xFD, 0 } << hex("F0F1F2 21 010007 FD00 0001000100010001");
    // After the group number comes the member count, then two bytes for each member; an empty
    // group ends at its count of 00.
    QTest::newRow("link group 2 holding inputs C and D")
        << QVector<int> { 0xF9, 2, -1, -1 } << hex("F0F1F2 F9 02 02 0002 0003");
    QTest::newRow("empty link group 5")
        << QVector<int> { 0xF9, 5, -1, -1 } << hex("F0F1F2 F9 05 00");
    QTest::newRow("link group beyond the 32 lists")
        << QVector<int> { 0xF9, 32, -1, -1 } << hex("F0F1F2 F9");
    QTest::newRow("FIR parameters of the outputs")
        << QVector<int> { 0xD4, 1, -1, -1 } << hex("F0F1F2 D4 010007") + hex("01 0200 03 03E8 4E20 3C").repeated(8);
    QTest::newRow("generator settings")
        << QVector<int> { 0xFD, 0xFD, -1, -1 } << hex("F0F1F2 FD FD0000 00 0000 00");
    QTest::newRow("a command outside the table has no data")
        << QVector<int> { 0x09, 0, -1, -1 } << hex("F0F1F2 09");
}

void tst_ModuleRecords::record()
{
    QFETCH(QVector<int>, args);
    QFETCH(QByteArray, record);
    QCOMPARE(AllData::moduleRecord(args[0], args[1], args[2], args[3]).toHex(' '), record.toHex(' '));
}

// Data bytes after the command byte.
void tst_ModuleRecords::recordSize_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    // The leading 3 is the range header; marker and command are not part of the block. For the EQ
    // of the inputs this makes 3 + 1 + 4 * 97 = 392 bytes.
    QTest::newRow("EQ of the inputs") << 0x04 << 0 << 3 + 1 + 4 * (7 + 6 * 15);
    QTest::newRow("EQ of the outputs") << 0x04 << 1 << 3 + 1 + 8 * (7 + 6 * 15);
    QTest::newRow("GEQ of the inputs") << 0xD0 << 0 << 3 + 1 + 4 * (1 + 5 * 31);
    QTest::newRow("DEQ of the inputs") << 0xD1 << 0 << 3 + 1 + 4 * 60;
    QTest::newRow("compressor of the outputs") << 0x05 << 1 << 3 + 8 * 7;
    QTest::newRow("gate of the inputs") << 0x06 << 0 << 3 + 4 * 5;
    QTest::newRow("delay of the outputs") << 0x07 << 1 << 3 + 8 * 2;
}

void tst_ModuleRecords::recordSize()
{
    QFETCH(int, command);
    QFETCH(int, type);
    QFETCH(int, size);
    QCOMPARE(AllData::moduleBlock(command, type).size(), size);
}

void tst_ModuleRecords::stateRecordsOrder()
{
    const QByteArray image = AllData::stateRecords();
    QCOMPARE(quint8(image.at(0)), quint8(0xE1));

    // Command and the first header byte of each record, in order.
    const QList<QByteArray> expected = {
        hex("0100"), hex("0101"), hex("01FD"), hex("0200"), hex("0201"), hex("02FD"),
        hex("0400"), hex("0401"), hex("0501"), hex("0600"), hex("0700"), hex("0701"),
        hex("0800"), hex("0801"),
        hex("2100"), hex("2100"), hex("2100"), hex("2100"), hex("2100"), hex("2100"), hex("2100"), hex("2100"),
        hex("2101"), hex("D000"), hex("D100"), hex("FDFD"), hex("D300"), hex("D301"), hex("D401"),
    };
    QList<QByteArray> got;
    // Steps from marker to marker and keeps the two bytes after each one. This needs data free of
    // F0 F1 F2, as a marker inside the data would count as a further record.
    int pos = image.indexOf(kMarker);
    while (pos >= 0) {
        got.append(image.mid(pos + 3, 2));
        pos = image.indexOf(kMarker, pos + 3);
    }
    QCOMPARE(got.size(), 29);
    QCOMPARE(got, expected);
    // The routing records name outputs 0..7, the generator routing y = 0.
    pos = image.indexOf(hex("F0F1F2 21"));
    for (int out = 0; out < 8; ++out) {
        // Offset 4 skips marker and command, leaving the three header bytes, x and y; output 3
        // gives 00 00 03 01 03.
        QCOMPARE(image.mid(pos + 4, 5), hex("000003 01") + char(out));
        pos = image.indexOf(hex("F0F1F2 21"), pos + 3);
    }
    // The last search of the loop has moved pos to the ninth 0x21 record, the one for the
    // generator.
    QCOMPARE(image.mid(pos + 4, 5), hex("010007 FD00"));
}

QTEST_GUILESS_MAIN(tst_ModuleRecords)
#include "tst_modulerecords.moc"
