/*
 * Pins the bytes the command encoder produces, byte for byte. A fixture with recognisable values
 * is loaded before each test; table rows then give a message kind with up to five parameters and
 * the expected body as hex text. The parameters say which value is meant, while the value itself
 * comes from the AllData image, so the fixture and the expected bytes have to be changed together.
 * Further tests cover the mapping between kinds and command bytes, the record form that sends
 * whole modules, and the cutting of long preset names.
 */
#include "alldata.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

// fromHex() skips characters that are not hex digits, so the spaces in the rows only group the
// bytes for the reader.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Distinct values in the records the bodies read from.
void fillFixture()
{
    // The order matters: the reset clears what the last test left, the defaults fill all rows, and
    // the assignments below then override single fields. Rows that show other channels rely on
    // those defaults.
    AllData::resetToStartValues();
    AllData::initDefaultData();

    ChannelData &b = AllData::channelTable[1];     // input B
    b.gain = 0x50;
    b.mute = 0x7F;
    b.phase = 0x01;
    // Two different bytes, so that a swapped byte order shows: the delay row expects 12 34.
    b.delay = 0x1234;
    b.delayBypass = 0x7F;
    b.routeToOutput[3] = 1;
    b.geqBypass = 0;
    // 420 is 0x01A4, which differs from the default 400 (0x0190) in its low byte; together with Q
    // 12 it marks band 5 of input B in the GEQ rows.
    b.geq.gain[5] = 420;
    b.geq.q[5] = 12;
    b.geq.freq[5] = 1000;
    b.deqMode[2] = 3;
    b.deqThreshold[2] = 0x64;
    b.deq.type[2] = 2;
    b.deq.gain[2] = 400;
    b.deq.q[2] = 6;
    b.deq.freq[2] = 512;
    // Bands 2, 3 and 4 hold 1, 0 and 2 because the encoder treats these three stored values
    // differently.
    b.deq.bypass[2] = 1;
    b.deq.bypass[3] = 0;
    b.deq.bypass[4] = 2;
    b.deqRatio[2] = 4;
    b.deqAttack[2] = 5;
    b.deqRelease[2] = 6;
    b.peqBypass = 1;
    b.hpType = 3;
    b.lpType = 8;
    b.hpFreq = 80;
    b.lpFreq = 20000;
    b.peq.type[7] = 1;
    b.gateSwitch = 1;
    b.gateLevel = 2;
    b.gateAttack = 3;
    b.gateHold = 4;
    b.gateRelease = 5;

    ChannelData &o = AllData::channelTable[4];     // output 1
    // The seven compressor fields hold 1 to 7 in the order of their sub numbers, so sub n must
    // answer with n. A field read for the wrong sub is visible at once.
    o.compSwitch = 1;
    o.compLevel = 2;
    o.compRatio = 3;
    o.compAttack = 4;
    o.compRelease = 5;
    o.compThreshold = 6;
    o.compMode = 7;
    o.fir.type = FirLowPass;
    o.fir.order = 512;
    o.fir.window = WindowHanning;
    o.fir.freq1 = 1000;
    o.fir.freq2 = 20000;
    o.fir.attenuation = 60;
    // The delay counts tenths of a millisecond: 6800 is 680.0 ms and goes out as 1A 90.
    AllData::channelTable[11].delay = 6800;         // output 8 at the top

    AllData::genLevel = 0x14;
    AllData::genMute = 0x7F;
    AllData::genOutputs[2] = 1;
    AllData::genType = 2;
    AllData::genFreq = 1000;
    AllData::genSweepTime = 9;
    AllData::recallPreset = 5;
    AllData::deviceId = 0x21;
    AllData::presetNames[4] = QStringLiteral("abc");
    AllData::linkChannel(3, 2);                     // group 2 = inputs C and D
    // One coefficient is enough to check the count, the float format and the byte order of an
    // upload.
    ChannelData &o3 = AllData::channelTable[6];    // output 3: one coefficient, 1.0
    o3.firCoefCount = 1;
    o3.firCoefs[0] = 1.0f;
}

} // namespace

class tst_CommandEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandByte_data();
    void commandByte();
    void kindOfCommandIsTheInverse();
    void kindOfCommand_data();
    void kindOfCommand();
    void carriesRecords_data();
    void carriesRecords();

    void body_data();
    void body();
    void moduleState_data();
    void moduleState();
    void wholeStateForm();
    void longPresetNameIsCutAtACharacter_data();
    void longPresetNameIsCutAtACharacter();
};

void tst_CommandEncoder::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_CommandEncoder::init()
{
    fillFixture();
}

void tst_CommandEncoder::commandByte_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    const int table[][2] = {
        { 2, 0x01 }, { 3, 0x02 }, { 4, 0x03 }, { 5, 0xF2 }, { 6, 0xFF }, { 7, 0x21 }, { 10, 0xD0 },
        { 11, 0xD1 }, { 30, 0x04 }, { 46, 0x05 }, { 48, 0x06 }, { 49, 0x07 }, { 50, 0x20 },
        { 51, 0x0B }, { 52, 0x08 }, { 53, 0x09 }, { 54, 0xFD }, { 62, 0xF3 }, { 66, 0xF0 },
        { 67, 0xF1 }, { 72, 0xF5 }, { 73, 0xF6 }, { 74, 0xF7 }, { 75, 0xF8 }, { 79, 0xF9 },
        { 82, 0xDC }, { 83, 0xD4 }, { 95, 0xD3 },
        // kinds without a command of their own
        { 0, 0 }, { 1, 0 }, { 8, 0 }, { 31, 0 }, { 35, 0 }, { 45, 0 }, { 47, 0 }, { 96, 0 },
        { -1, 0 }, { 256 + 2, 0 },
    };
    // The kinds -1 and 258 guard against narrowing: cut to a byte, 258 would become 2 and wrongly
    // answer 0x01.
    for (const auto &row : table)
        QTest::addRow("kind %d", row[0]) << row[0] << row[1];
}

void tst_CommandEncoder::commandByte()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QCOMPARE(int(AllData::commandByte(kind)), command);
}

void tst_CommandEncoder::kindOfCommandIsTheInverse()
{
    int entries = 0;
    for (int kind = 0; kind <= 100; ++kind) {
        const quint8 cmd = AllData::commandByte(kind);
        if (cmd) {
            ++entries;
            QCOMPARE(AllData::kindOfCommand(cmd), kind);
        }
    }
    // The count keeps the loop from passing with nothing compared. It equals the number of rows
    // with a command in commandByte_data(), so a new command within 0 to 100 has to be added here
    // as well.
    QCOMPARE(entries, 28);
}

void tst_CommandEncoder::kindOfCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("kind");
    // This mapping goes one way: 0xF4 leads to kind 35, but commandByte(35) is 0, so the loop
    // above cannot cover it.
    QTest::newRow("EQ reset maps back to 35") << 0xF4 << 35;
    QTest::newRow("heartbeat has no kind") << 0xFA << 0;
    QTest::newRow("00 has no kind") << 0x00 << 0;
    QTest::newRow("state image byte has no kind") << 0xE1 << 0;
    QTest::newRow("external FIR record has no kind") << 0xD5 << 0;
}

void tst_CommandEncoder::kindOfCommand()
{
    QFETCH(int, command);
    QFETCH(int, kind);
    QCOMPARE(AllData::kindOfCommand(quint8(command)), kind);
}

void tst_CommandEncoder::carriesRecords_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("records");
    QTest::newRow("full state") << QByteArray::fromHex("F20001") << true;
    QTest::newRow("device records") << QByteArray::fromHex("F2FB01") << true;
    QTest::newRow("EQ records") << QByteArray::fromHex("F20401") << true;
    // A leading F2 is not enough to mean records: this answer starts with it too, and a lone F2
    // below has nothing after it to decide by.
    QTest::newRow("gain answer") << QByteArray::fromHex("F20100") << false;
    QTest::newRow("levels") << QByteArray::fromHex("F000") << false;
    QTest::newRow("identity") << QByteArray::fromHex("F7D448") << false;
    QTest::newRow("module state byte alone") << QByteArray::fromHex("F2") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_CommandEncoder::carriesRecords()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, records);
    QCOMPARE(AllData::carriesRecords(message), records);
}

void tst_CommandEncoder::body_data()
{
    QTest::addColumn<QVector<int>>("args");     // kind, p1..p5
    QTest::addColumn<QByteArray>("body");
    // -1 marks a parameter that is not given. The encoder receives it as such and must not send it
    // as a byte.
    const int X = -1;
    const int FD = 0xFD;
    // body() reads args[0] to args[5] without checking the size, so a row needs six entries,
    // padded with X.
    auto row = [](const char *name, QVector<int> args, const char *bytes) {
        QTest::newRow(name) << args << hex(bytes);
    };

    row("gain of input B", { 2, 0, 1, X, X, X }, "01 00 01 50");
    // Target 0xFD has no channel row here; the value is taken from genLevel (0x14), and for mute
    // from genMute.
    row("gain of the generator reads its level", { 2, FD, 0, X, X, X }, "01 FD 00 14");
    row("mute of input B", { 3, 0, 1, X, X, X }, "02 00 01 7F");
    row("mute of the generator", { 3, FD, 0, X, X, X }, "02 FD 00 7F");
    // Type 7 names no channel, so the body stops after the address instead of reading a value from
    // some row.
    row("gain of no channel has no value", { 2, 7, 0, X, X, X }, "01 07 00");
    // Kinds 4 and 51 do have command bytes, 0x03 and 0x0B, yet no body is built for them. Kind 12
    // has no command byte at all.
    row("kind 4 is empty", { 4, 0, 1, X, X, X }, "");
    row("kind 51 is empty", { 51, 0, 1, X, X, X }, "");
    row("GEQ band on the chart (kind 12) is empty", { 12, 0, 1, X, X, X }, "");

    // A request is FF followed by the parameters that are given, one byte for each; with none
    // given, FF stands alone.
    row("identity request", { 6, 0xF7, X, X, X, X }, "FF F7");
    row("full state request", { 6, 0xF2, 0, X, X, X }, "FF F2 00");
    row("FIR coefficient request", { 6, 0xD4, 1, 3, X, X }, "FF D4 01 03");
    row("bare request", { 6, X, X, X, X, X }, "FF");

    // The last byte is the stored state of the crossing: routeToOutput[3] of input B is 1, while
    // input A has nothing set for output 8.
    row("routing point", { 7, 0, 1, 1, 3, X }, "21 00 01 01 03 01");
    row("routing point switched off", { 7, 0, 0, 1, 7, X }, "21 00 00 01 07 00");
    // For the generator the output comes first and FD second, and the state is read from
    // genOutputs[2].
    row("generator routing point", { 7, 1, 2, FD, 2, X }, "21 01 02 FD 02 01");

    row("GEQ switch", { 10, 1, 0, 1, X, X }, "D0 01 00 01 00");
    // The band is passed before the channel but sent after it: parameters 5, 0, 1 become 00 01 05.
    // Then follow gain 01 A4 (420), Q 0C (12) and frequency 03 E8 (1000).
    row("GEQ band", { 10, 2, 5, 0, 1, X }, "D0 02 00 01 05 01 A4 0C 03 E8");
    row("GEQ other sub", { 10, 9, X, X, X, X }, "D0 09");

    row("DEQ mode", { 11, 1, 2, 0, 1, X }, "D1 01 00 01 02 03");
    row("DEQ threshold", { 11, 2, 2, 0, 1, X }, "D1 02 00 01 02 64");
    row("DEQ band type", { 11, 3, 2, 0, 1, X }, "D1 03 00 01 02 02");
    // Same order as a GEQ band, gain 400, Q 6 and 512 Hz, with one more trailing byte of 00.
    row("DEQ band data", { 11, 4, 2, 0, 1, X }, "D1 04 00 01 02 01 90 06 02 00");
    row("DEQ bypass 1 is sent as 00", { 11, 5, 2, 0, 1, X }, "D1 05 00 01 02 00");
    row("DEQ bypass 0 is sent as 01", { 11, 5, 3, 0, 1, X }, "D1 05 00 01 03 01");
    // A single command drops a bypass that is neither 0 nor 1. The module record further down has
    // a fixed width and writes 01 for the same stored 2.
    row("DEQ bypass 2 sends no value", { 11, 5, 4, 0, 1, X }, "D1 05 00 01 04");
    row("DEQ ratio", { 11, 6, 2, 0, 1, X }, "D1 06 00 01 02 04");
    row("DEQ attack", { 11, 7, 2, 0, 1, X }, "D1 07 00 01 02 05");
    row("DEQ release", { 11, 8, 2, 0, 1, X }, "D1 08 00 01 02 06");
    row("DEQ other sub", { 11, 9, 2, 0, 1, X }, "D1 09 00 01 02");
    // There are five DEQ bands, 0 to 4. For band 5 the address still goes out, but nothing is read
    // from the arrays.
    row("DEQ band outside the arrays", { 11, 1, 5, 0, 1, X }, "D1 01 00 01 05");

    row("EQ without sub", { 30, X, X, X, X, X }, "04");
    row("PEQ switch", { 30, 1, 0, 1, X, X }, "04 01 00 01 01");
    row("high-pass type", { 30, 2, 0, 1, X, X }, "04 02 00 01 03");
    row("low-pass type", { 30, 3, 0, 1, X, X }, "04 03 00 01 08");
    row("high-pass frequency", { 30, 4, 0, 1, X, X }, "04 04 00 01 00 50");
    row("low-pass frequency", { 30, 5, 0, 1, X, X }, "04 05 00 01 4E 20");
    row("PEQ band type", { 30, 6, 7, 0, 1, X }, "04 06 00 01 07 01");
    // Only the type of band 7 was changed in the fixture, so these are the default values: gain
    // 400, Q 10 and 1000 Hz.
    row("PEQ band data", { 30, 7, 7, 0, 1, X }, "04 07 00 01 07 01 90 0A 03 E8");
    row("PEQ band outside the block", { 30, 7, 31, 0, 1, X }, "04 07 00 01 1F");
    // An unknown EQ sub ends the body right after the sub, whereas the compressor and the gate
    // still append the channel.
    row("EQ other sub", { 30, 8, 0, 1, X, X }, "04 08");

    row("compressor switch", { 46, 1, 1, 0, X, X }, "05 01 01 00 01");
    row("compressor level", { 46, 2, 1, 0, X, X }, "05 02 01 00 02");
    row("compressor ratio", { 46, 3, 1, 0, X, X }, "05 03 01 00 03");
    row("compressor attack", { 46, 4, 1, 0, X, X }, "05 04 01 00 04");
    row("compressor release", { 46, 5, 1, 0, X, X }, "05 05 01 00 05");
    row("compressor threshold", { 46, 6, 1, 0, X, X }, "05 06 01 00 06");
    row("compressor knee", { 46, 7, 1, 0, X, X }, "05 07 01 00 07");
    row("compressor other sub", { 46, 8, 1, 0, X, X }, "05 08 01 00");

    row("gate switch", { 48, 1, 0, 1, X, X }, "06 01 00 01 01");
    row("gate level", { 48, 2, 0, 1, X, X }, "06 02 00 01 02");
    row("gate attack", { 48, 3, 0, 1, X, X }, "06 03 00 01 03");
    row("gate hold", { 48, 4, 0, 1, X, X }, "06 04 00 01 04");
    row("gate release", { 48, 5, 0, 1, X, X }, "06 05 00 01 05");
    row("gate other sub", { 48, 6, 0, 1, X, X }, "06 06 00 01");

    row("delay", { 49, 0, 1, X, X, X }, "07 00 01 12 34");
    row("delay of output 8 at 680.0 ms", { 49, 1, 7, X, X, X }, "07 01 07 1A 90");
    row("phase", { 52, 0, 1, X, X, X }, "08 00 01 01");

    row("generator type", { 54, 1, X, X, X, X }, "FD 01 02");
    row("generator frequency", { 54, 2, X, X, X, X }, "FD 02 03 E8");
    row("generator sweep time", { 54, 3, X, X, X, X }, "FD 03 09");
    row("generator other sub", { 54, 4, X, X, X, X }, "FD 04");

    row("recall", { 62, 1, X, X, X, X }, "F3 01 05");
    row("connection state", { 66, 0x7F, X, X, X, X }, "F0 7F");
    row("connection without state", { 66, X, X, X, X, X }, "F0");
    // Slot 4, then the length in bytes, then the name as UTF-8: 03 61 62 63 for "abc".
    row("store preset", { 70, 4, X, X, X, X }, "DA 04 03 61 62 63");
    // Slots run from 0 to 31. For -1 and 32 the whole body is empty, so that no name outside the
    // array is read.
    row("store without slot", { 70, -1, X, X, X, X }, "");
    row("store beyond the slots", { 70, 32, X, X, X, X }, "");
    row("level request", { 72, 1, X, X, X, X }, "F5 01");
    row("device id", { 82, 0, X, X, X, X }, "DC 21");

    // The fourth parameter, 84 to 89, turns into sub 1 to 6 by subtracting 83: order 85 is sent as
    // 02. 90 has no such sub, so its body holds just D4 and the channel.
    row("FIR type", { 83, 1, 0, 84, X, X }, "D4 01 01 00 01");
    row("FIR order", { 83, 1, 0, 85, X, X }, "D4 02 01 00 02 00");
    row("FIR window", { 83, 1, 0, 86, X, X }, "D4 03 01 00 03");
    row("FIR first edge", { 83, 1, 0, 87, X, X }, "D4 04 01 00 03 E8");
    row("FIR second edge", { 83, 1, 0, 88, X, X }, "D4 05 01 00 4E 20");
    row("FIR attenuation", { 83, 1, 0, 89, X, X }, "D4 06 01 00 3C");
    row("FIR graph-only parameter", { 83, 1, 0, 90, X, X }, "D4 01 00");

    row("delay bypass", { 95, 0, 1, X, X, X }, "D3 00 01 7F");
    row("delay in use", { 95, 1, 0, X, X, X }, "D3 01 00 00");
    row("kind without a body", { 96, 0, 1, X, X, X }, "");
}

void tst_CommandEncoder::body()
{
    QFETCH(QVector<int>, args);
    QFETCH(QByteArray, body);
    const QByteArray got = AllData::buildCommand(args[0], args[1], args[2], args[3], args[4], args[5]);
    QCOMPARE(got.toHex(' '), body.toHex(' '));
}

void tst_CommandEncoder::moduleState_data()
{
    QTest::addColumn<QVector<int>>("args");     // p1..p5 of kind 5
    QTest::addColumn<QByteArray>("body");
    const int X = -1;

    QTest::newRow("unknown sub") << QVector<int> { 191, X, X, X, X } << hex("F2");
    // The head F2 00 E1 is sent even when no record follows it.
    QTest::newRow("gain module of the generator has no record")
        << QVector<int> { 2, 0xFD, 0, X, X } << hex("F2 00 E1");
    // A record is the marker F0 F1 F2, the module byte, then type, first and last index (00 00 03
    // for the four inputs) and the values. The channel number in the call only picks the group:
    // naming input B still sends all four inputs.
    QTest::newRow("gain module of the inputs")
        << QVector<int> { 2, 0, 1, X, X } << hex("F2 00 E1 F0F1F2 01 000003 00 50 00 00");
    QTest::newRow("mute module of the outputs")
        << QVector<int> { 3, 1, 5, X, X } << hex("F2 00 E1 F0F1F2 02 010007 0000000000000000");
    QTest::newRow("delay module of the inputs")
        << QVector<int> { 49, 0, 0, X, X } << hex("F2 00 E1 F0F1F2 07 000003 0000 1234 0000 0000");
    QTest::newRow("delay bypass module of the inputs")
        << QVector<int> { 95, 0, 2, X, X } << hex("F2 00 E1 F0F1F2 D3 000003 00 7F 00 00");
    QTest::newRow("phase module of the inputs")
        << QVector<int> { 52, 0, 3, X, X } << hex("F2 00 E1 F0F1F2 08 000003 00 01 00 00");
    QTest::newRow("gate module of the inputs")
        << QVector<int> { 48, 0, 1, X, X }
        << hex("F2 00 E1 F0F1F2 06 000003 0000000000 0102030405 0000000000 0000000000");
    // Output 1 shows the fixture's 1 to 7. The other seven outputs are zero but for the default
    // threshold 68, which is 44 in hex.
    QTest::newRow("compressor module of the outputs")
        << QVector<int> { 46, 1, 0, X, X }
        << hex("F2 00 E1 F0F1F2 05 010007 01020304050607") + hex("00000000004400").repeated(7);
    // After FD 00 comes one byte per output; the third is 01 because genOutputs[2] is set.
    QTest::newRow("generator routing")
        << QVector<int> { 7, 1, 2, 0xFD, 0 } << hex("F2 00 E1 F0F1F2 21 010007 FD 00 0000010000000000");
    QTest::newRow("routing of an output has no input records")
        << QVector<int> { 7, 1, 2, 1, 3 } << hex("F2 00 E1");
    // Per output: type, order, window, both edges and attenuation, ten bytes in all. Output 1
    // gives order 0200 (512) and attenuation 3C (60), the rest the defaults 0100 (256) and 15
    // (21). The dB floor is not part of the record.
    QTest::newRow("FIR parameters of the outputs")
        << QVector<int> { 83, 1, 0, X, X }
        << hex("F2 00 E1 F0F1F2 D4 010007 01 0200 03 03E8 4E20 3C")
               + hex("00 0100 00 0014 4E20 15").repeated(7);
    // This form has neither E1 nor a marker: after F2 D4 come the channel, a two-byte count and
    // the coefficients as big-endian floats, 1.0 being 3F800000.
    QTest::newRow("FIR coefficient upload")
        << QVector<int> { 91, 1, 2, X, X } << hex("F2 D4 01 02 0001 3F800000");

    // The EQ modules of the inputs, as a reset or a change to a linked channel
    // sends them; input B carries the fixture's values, the others defaults.
    const QByteArray peqBands = hex("01900A0028 01900A003F 01900A0064 01900A00A0 01900A00FA"
                                    "01900A0190 01900A026C 01900A03E8 01900A0640 01900A09C4"
                                    "01900A0FA0 01900A189C 01900A2710 01900A36B0 01900A3E80");
    // One channel's PEQ block: bypass, high-pass and low-pass type, both frequencies, 15 band
    // types, then five bytes per band for gain, Q and frequency. The 0F in the record head is the
    // band count.
    const QByteArray peqDefault = hex("01 00 00 0014 4E20") + QByteArray(15, '\0') + peqBands;
    QTest::newRow("PEQ module of the inputs")
        << QVector<int> { 30, 0, 1, X, X }
        << hex("F2 00 E1 F0F1F2 04 000003 0F") + peqDefault
               + hex("01 03 08 0050 4E20 00000000000000 01 00000000000000") + peqBands + peqDefault + peqDefault;

    const QByteArray geqHead = hex("01900A0014 01900A0019 01900A001F 01900A0028 01900A0032");
    const QByteArray geqTail = hex("01900A0050 01900A0064 01900A007D 01900A00A0 01900A00C8 01900A00FA 01900A013B"
                                   "01900A0190 01900A01F4 01900A0276 01900A0320 01900A03E8 01900A04E2 01900A0640"
                                   "01900A07D0 01900A09C4 01900A0C4E 01900A0FA0 01900A1388 01900A189C 01900A1F40"
                                   "01900A2710 01900A30D4 01900A3E80 01900A4E20");
    // The GEQ bands are split around band 5, the one the fixture changes: 5 + 1 + 25 gives the 31
    // bands announced as 1F.
    const QByteArray geqDefault = hex("01") + geqHead + hex("01900A003F") + geqTail;
    QTest::newRow("GEQ module of the inputs")
        << QVector<int> { 10, 0, 1, X, X }
        << hex("F2 00 E1 F0F1F2 D0 000003 1F") + geqDefault + hex("00") + geqHead + hex("01A40C03E8") + geqTail
               + geqDefault + geqDefault;

    const QByteArray deqBands = hex("0190060032 019006009B 0190060200 01900607D0 0190061D54");
    // The DEQ block is grouped by field, five bytes at a time: modes, thresholds and types, then
    // the bands, then bypass, ratio, attack and release. The default bypass of 0 is why the first
    // group after the bands reads 01.
    const QByteArray deqDefault = hex("0101010101 6464646464 0000000000") + deqBands
                                  + hex("0101010101 0101010101 0101010101 0101010101");
    // A stored bypass of 1 is written 00, any other 01.
    QTest::newRow("DEQ module of the inputs")
        << QVector<int> { 11, 0, 1, X, X }
        << hex("F2 00 E1 F0F1F2 D1 000003 05") + deqDefault
               + hex("0101030101 6464646464 0000020000") + deqBands
               + hex("0101000101 0101040101 0101050101 0101060101") + deqDefault + deqDefault;

    QByteArray routes = hex("F2 00 E1");
    // Input routing is sent output by output: a record holds one byte for each of the four inputs.
    // Only output 4 (out == 3) has a set byte, the second one, from input B.
    for (int out = 0; out < 8; ++out) {
        routes += hex("F0F1F2 21 000003 01") + char(out);
        routes += out == 3 ? hex("00 01 00 00") : hex("00 00 00 00");
    }
    QTest::newRow("input routing: eight records") << QVector<int> { 7, 0, 1, 1, 3 } << routes;
    // The routing page's RESET names input A and output 1.
    QTest::newRow("routing reset") << QVector<int> { 7, 0, 0, 1, 0 } << routes;

    QByteArray links = hex("F2 00 E1");
    // Group 2 lists two members as two-byte channel rows, 2 and 3. The other groups are sent with
    // a count of 0, so groups without members are still written.
    for (int g = 0; g < 12; ++g)
        links += g == 2 ? hex("F0F1F2 F9 02 02 0002 0003") : hex("F0F1F2 F9") + char(g) + char(0);
    QTest::newRow("link groups 0..11") << QVector<int> { 79, X, X, X, X } << links;
}

void tst_CommandEncoder::moduleState()
{
    QFETCH(QVector<int>, args);
    QFETCH(QByteArray, body);
    const QByteArray got = AllData::buildCommand(KindModuleState, args[0], args[1], args[2], args[3], args[4]);
    QCOMPARE(got.toHex(' '), body.toHex(' '));
}

void tst_CommandEncoder::wholeStateForm()
{
    const QByteArray body = AllData::buildCommand(KindModuleState, 0);
    QCOMPARE(body.left(3), hex("F2 00 E1"));
    // Leaving out F2 00 has to give exactly the record stream, so stateRecords() itself begins
    // with E1.
    QCOMPARE(body.mid(2), AllData::stateRecords());
}

void tst_CommandEncoder::longPresetNameIsCutAtACharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes");
    // The length goes into a single byte, so 255 is the longest name that can be sent.
    QTest::newRow("ASCII is cut at 255") << QString(300, QLatin1Char('a')) << 255;
    // 85 three-byte characters make 255 bytes; one more is cut whole.
    QTest::newRow("three-byte characters") << QString(86, QChar(0x4E2D)) << 255;
    // 127 two-byte characters make 254 bytes; the 128th would end at 256.
    QTest::newRow("two-byte characters") << QString(128, QChar(0x00E9)) << 254;
    // 63 four-byte characters (surrogate pairs) make 252 bytes; the 64th is cut whole.
    QString notes;
    for (int i = 0; i < 64; ++i)
        notes += QString::fromUcs4(U"\U0001F3B5");
    QTest::newRow("four-byte characters") << notes << 252;
    // Two characters of three bytes and seven of one byte make 13, well under the limit.
    QTest::newRow("a short name is kept") << QStringLiteral("中文 preset") << 13;
}

void tst_CommandEncoder::longPresetNameIsCutAtACharacter()
{
    QFETCH(QString, name);
    QFETCH(int, bytes);
    AllData::presetNames[7] = name;
    const QByteArray body = AllData::buildCommand(KindStorePreset, 7);
    QCOMPARE(body.left(2), hex("DA 07"));
    // The cast is needed because char may be signed, and a length such as 255 would then read as
    // -1.
    QCOMPARE(int(quint8(body.at(2))), bytes);
    const QByteArray text = body.mid(3);
    QCOMPARE(text.size(), bytes);
    // The cut text decodes to a prefix of the name, with no broken character.
    const QString decoded = QString::fromUtf8(text);
    QVERIFY(name.startsWith(decoded));
    // A character cut in half would decode to a replacement character, whose UTF-8 bytes differ
    // from the text that was sent.
    QCOMPARE(decoded.toUtf8(), text);
    // The name kept for the slot is the one sent, and sends the same bytes.
    const QString kept = AllData::presetNameAsSent(name);
    QCOMPARE(kept, decoded);
    AllData::presetNames[7] = kept;
    // Cutting a name that is already cut must change nothing, or the slot name kept here would
    // drift from the one sent.
    QCOMPARE(AllData::buildCommand(KindStorePreset, 7), body);
}

QTEST_GUILESS_MAIN(tst_CommandEncoder)
#include "tst_commandencoder.moc"
