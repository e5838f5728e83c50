/*
 * Feeds handwritten, mutated and very long record streams to AllData::applyRecords and checks the
 * state it changes, whether it calls the stream clean, and the bytes it leaves behind. In decode,
 * a row gives a stream and the fields it should change; expect() writes those into a copy of the
 * start state and sameState() compares the whole, so a stray write fails as well. The same streams
 * then go through CarriedParts, starting from the opposite state that unlike() builds. variants()
 * mutates seeds to hold the decoder against earlierApplyRecords. Several rows rely on the values
 * init() puts into the shared state.
 */
#include "alldata.h"
#include "carriedparts.h"
#include "earlierrecordwalk.h"
#include "fuzzseeds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Input A's gate with attack, hold and release of 240, 241 and 242 spells the
// marker inside the inputs' gate record; input B's gate is on with level 0,
// attack 0, hold 3 and release 10, whose bytes read as a gain record when
// taken from behind that marker.
const char *const kGateSpellingTheMarker = "F0F1F2 06 000003 0010F0F1F2 010000030A 0020040404 0030050505";

// Everything a record can write, compared field by field.
bool sameState(const DeviceState &a, const DeviceState &b, QString *where)
{
    // Rows are compared as raw bytes, so a field added to ChannelData is covered without a change
    // here, and coefficients are compared by their bits. On a difference, where gets the first
    // place found; it is written without a check and must not be null.
    for (int r = 0; r < Channel::Count; ++r) {
        if (std::memcmp(&a.channelTable[r], &b.channelTable[r], sizeof(ChannelData)) != 0) {
            *where = QStringLiteral("channel row %1").arg(r);
            return false;
        }
    }
    for (int g = 0; g < 32; ++g) {
        if (a.linkGroups[g] != b.linkGroups[g]) {
            *where = QStringLiteral("link group %1").arg(g);
            return false;
        }
        if (a.presetNames[g] != b.presetNames[g]) {
            *where = QStringLiteral("preset name %1").arg(g);
            return false;
        }
    }
    // Values outside the channel table are compared only if they are listed here, so a new
    // device-wide field has to be added by hand.
    const bool scalars = a.recallPreset == b.recallPreset && a.storePreset == b.storePreset
        && a.deviceId == b.deviceId && a.genType == b.genType && a.genMute == b.genMute
        && a.genLevel == b.genLevel && a.genSweepTime == b.genSweepTime && a.genFreq == b.genFreq
        && std::memcmp(a.genOutputs, b.genOutputs, sizeof a.genOutputs) == 0;
    if (!scalars)
        *where = QStringLiteral("device-wide values");
    return scalars;
}

// Applies one expectation "name[index]@row=value" to a state, e.g.
// "gain@1=0x0B", "deq.bypass[0]@0=1", "genOutputs[3]=1", "group2=0002,0003",
// "preset4=abc".
void expect(DeviceState &s, const QString &spec)
{
    // The name is matched lazily and digits at its end go into a group of their own: "group2" is
    // name "group" and number 2. A field name ending in a digit would be split the same way, which
    // is why the two FIR frequencies are spelled fir.first and fir.second.
    static const QRegularExpression re(QStringLiteral(R"(^([\w.]+?)(\d*)(?:\[(\d+)\])?(?:@(\d+))?=(.*)$)"));
    const auto m = re.match(spec);
    QVERIFY2(m.hasMatch(), qPrintable(spec));
    const QString name = m.captured(1);
    const int number = m.captured(2).toInt();
    const int i = m.captured(3).toInt();
    // A spec without "@row" yields row 0 here, which does no harm for device-wide fields because
    // they do not use d.
    ChannelData &d = s.channelTable[m.captured(4).toInt()];
    const QString text = m.captured(5);
    bool ok = true;
    // Base 0 accepts both decimal and 0x notation. ok is checked only after the group and preset
    // branches, whose text need not be a number: "abc" is a valid preset name.
    const int v = text.toInt(&ok, 0);

    if (name == QLatin1String("group")) {
        // The spec lists the complete membership, so the old members go first. Each pair needs
        // four hex digits: 0002 is type 0, number 2.
        s.linkGroups[number].clear();
        for (const QString &pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QByteArray b = QByteArray::fromHex(pair.toLatin1());
            s.linkGroups[number].append(TypeNumCH(quint8(b.at(0)), quint8(b.at(1))));
        }
        return;
    }
    if (name == QLatin1String("preset")) {
        s.presetNames[number] = text;
        return;
    }
    // A failed check in this helper returns only from the helper, so the caller has to ask whether
    // the test has failed.
    QVERIFY2(ok, qPrintable(spec));
    if (name == "gain") d.gain = quint8(v);
    else if (name == "mute") d.mute = quint8(v);
    else if (name == "phase") d.phase = quint8(v);
    else if (name == "param") d.param09 = quint8(v);
    else if (name == "delay") d.delay = quint16(v);
    else if (name == "delayBypass") d.delayBypass = quint8(v);
    else if (name == "linkByte") d.linkByte = quint8(v);
    else if (name == "route") d.routeToOutput[i] = quint8(v);
    else if (name == "comp") {
        // The index follows the order of the bytes in the compressor record, so data 01 to 07
        // lands in comp[0] to comp[6].
        quint8 *f[] = { &d.compSwitch, &d.compLevel, &d.compRatio, &d.compAttack,
                        &d.compRelease, &d.compThreshold, &d.compMode };
        *f[i] = quint8(v);
    } else if (name == "gate") {
        // This is the byte order of the gate record as well; decode_data relies on it for the rows
        // that spell the marker.
        quint8 *f[] = { &d.gateSwitch, &d.gateLevel, &d.gateAttack, &d.gateHold, &d.gateRelease };
        *f[i] = quint8(v);
    }
    else if (name == "peqBypass") d.peqBypass = quint8(v);
    else if (name == "hpType") d.hpType = quint8(v);
    else if (name == "lpType") d.lpType = quint8(v);
    else if (name == "hpFreq") d.hpFreq = v;
    else if (name == "lpFreq") d.lpFreq = v;
    else if (name == "peq.type") d.peq.type[i] = quint8(v);
    else if (name == "peq.gain") d.peq.gain[i] = quint16(v);
    else if (name == "peq.q") d.peq.q[i] = quint8(v);
    else if (name == "peq.freq") d.peq.freq[i] = v;
    else if (name == "geqBypass") d.geqBypass = quint8(v);
    else if (name == "geq.gain") d.geq.gain[i] = quint16(v);
    else if (name == "geq.q") d.geq.q[i] = quint8(v);
    else if (name == "geq.freq") d.geq.freq[i] = v;
    else if (name == "deqMode") d.deqMode[i] = quint8(v);
    else if (name == "deqThreshold") d.deqThreshold[i] = quint8(v);
    else if (name == "deqRatio") d.deqRatio[i] = quint8(v);
    else if (name == "deqAttack") d.deqAttack[i] = quint8(v);
    else if (name == "deqRelease") d.deqRelease[i] = quint8(v);
    else if (name == "deq.type") d.deq.type[i] = quint8(v);
    else if (name == "deq.gain") d.deq.gain[i] = quint16(v);
    else if (name == "deq.q") d.deq.q[i] = quint8(v);
    else if (name == "deq.freq") d.deq.freq[i] = v;
    else if (name == "deq.bypass") d.deq.bypass[i] = quint8(v);
    else if (name == "fir.type") d.fir.type = quint8(v);
    else if (name == "fir.order") d.fir.order = quint16(v);
    else if (name == "fir.window") d.fir.window = quint8(v);
    else if (name == "fir.first") d.fir.freq1 = v;
    else if (name == "fir.second") d.fir.freq2 = v;
    else if (name == "fir.attenuation") d.fir.attenuation = quint8(v);
    else if (name == "firCoefCount") d.firCoefCount = quint16(v);
    else if (name == "firCoefBits") std::memcpy(&d.firCoefs[i], &v, sizeof(float));
    else if (name == "genLevel") s.genLevel = quint8(v);
    else if (name == "genMute") s.genMute = quint8(v);
    else if (name == "genType") s.genType = quint8(v);
    else if (name == "genFreq") s.genFreq = quint16(v);
    else if (name == "genSweepTime") s.genSweepTime = quint8(v);
    else if (name == "genOutputs") s.genOutputs[i] = quint8(v);
    else if (name == "deviceId") s.deviceId = quint8(v);
    else if (name == "recallPreset") s.recallPreset = quint8(v);
    else QFAIL(qPrintable(QStringLiteral("unknown field in ") + spec));
}

// A state unlike s in every field a record can write, the FIR types too: a
// coefficient record reaches there only the outputs its stream makes external.
std::unique_ptr<DeviceState> unlike(const DeviceState &s)
{
    // Inverting all bits makes every byte of a row differ from s, whatever it held, so a field
    // that is not carried over cannot match by chance. This works on raw memory and therefore
    // needs ChannelData to stay plain data.
    auto u = std::make_unique<DeviceState>(s);
    for (ChannelData &d : u->channelTable) {
        auto *bytes = reinterpret_cast<uchar *>(&d);
        for (size_t i = 0; i < sizeof d; ++i)
            bytes[i] = uchar(~bytes[i]);
    }
    for (int k = 0; k < 32; ++k) {
        // Names and groups are no plain bytes, so they are made different by appending: a tilde to
        // each name and one extra member to each group.
        u->presetNames[k] += QLatin1Char('~');
        u->linkGroups[k].append(TypeNumCH(0x7E, 0x7E));
    }
    for (quint8 *v : { &u->recallPreset, &u->deviceId, &u->genType, &u->genMute, &u->genLevel, &u->genSweepTime })
        *v = quint8(~*v);
    u->genFreq = quint16(~u->genFreq);
    for (quint8 &v : u->genOutputs)
        v = quint8(~v);
    return u;
}

} // namespace

// Most tests decode into a local DeviceState. decode() also writes the shared AllData::state, so
// the order of the tests must not matter and init() rebuilds that state before every row.
class tst_StateRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nextRecord_data();
    void nextRecord();
    void decode_data();
    void decode();
    void decodesIntoAScratchImage();
    void verdict_data();
    void verdict();
    void leftOver_data();
    void leftOver();
    void agreesWithTheEarlierWalk_data();
    void agreesWithTheEarlierWalk();
    void longStreams_data();
    void longStreams();
};

void tst_StateRecords::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_StateRecords::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    // These three ones give decode rows something to clear: route[3]@1=0, deq.bypass[0]@1=0 and
    // genOutputs[2]=0 would prove nothing if the values were 0 already.
    AllData::channelTable[1].routeToOutput[3] = 1;
    AllData::channelTable[1].deq.bypass[0] = 1;
    AllData::genOutputs[2] = 1;
    // Output 2 runs a set the console knows.
    ChannelData &out2 = AllData::channelTable[Channel::FirstOutput + 1];
    // The row whose coefficients end before the second external output's block expects this set of
    // 260 to survive.
    out2.firCoefCount = 260;
    std::fill(out2.firCoefs, out2.firCoefs + 260, 0.5f);
}

void tst_StateRecords::nextRecord_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("left");
    // Without a marker nothing is taken, and the data stays as it was, leading byte included.
    QTest::newRow("no marker") << hex("E1 0102") << QByteArray() << hex("E1 0102");
    QTest::newRow("leading bytes are dropped")
        << hex("E1 F0F1F2 0102 F0F1F2 03") << hex("0102") << hex("F0F1F2 03");
    // The record returned and the bytes left are the same here, so a caller cannot take an empty
    // rest as the sign of the last record.
    QTest::newRow("the last record stays without its marker")
        << hex("F0F1F2 0304") << hex("0304") << hex("0304");
    // Only the first marker is taken off. The second one stays in front of the rest, so the next
    // call would find the record 01.
    QTest::newRow("two markers back to back give an empty record")
        << hex("F0F1F2 F0F1F2 01") << QByteArray() << hex("F0F1F2 01");
}

void tst_StateRecords::nextRecord()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, left);
    // The call has to come before the check of data, because it shortens data in place.
    QCOMPARE(AllData::nextRecord(data), record);
    QCOMPARE(data, left);
}

// A stream and every field it changes; all other fields must stay.
void tst_StateRecords::decode_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("changes");

    // The three bytes behind the command are channel type, first index and last index. 000003
    // means inputs 0 to 3, so four gain bytes follow, one per row.
    QTest::newRow("gains of the four inputs from an image")
        << hex("E1 F0F1F2 01 000003 0A0B0C0D")
        << QStringList { "gain@0=0x0A", "gain@1=0x0B", "gain@2=0x0C", "gain@3=0x0D" };
    // Type FD addresses the generator instead of a channel row; commands 01 and 02 then set its
    // level and mute.
    QTest::newRow("generator level, no channel")
        << hex("F0F1F2 01 FD0000 50") << QStringList { "genLevel=0x50" };
    QTest::newRow("generator mute")
        << hex("F0F1F2 02 FD0000 7F") << QStringList { "genMute=0x7F" };
    // Four channels need four bytes and two are there. The record is refused as a whole, and the
    // first two gains are not applied either.
    QTest::newRow("too few values change nothing")
        << hex("F0F1F2 01 000003 0A0B") << QStringList {};
    // Output indices 2 to 3 are rows 6 and 7. The data starts at the first index of the range, so
    // its first byte belongs to row 6, not to row 4.
    QTest::newRow("delay bypass counted from the first index")
        << hex("F0F1F2 D3 010203 0100") << QStringList { "delayBypass@6=1", "delayBypass@7=0" };
    QTest::newRow("link group without members stays")
        << hex("F0F1F2 F9 02 00") << QStringList {};
    // Each member's linkByte becomes the group number plus one, so group 2 gives 3.
    QTest::newRow("link group of inputs C and D")
        << hex("F0F1F2 F9 02 02 0002 0003")
        << QStringList { "group2=0002,0003", "linkByte@2=3", "linkByte@3=3" };
    // After the band count, each channel has twelve bytes per band: mode, threshold, type, gain
    // (2), Q, frequency (2), bypass, ratio, attack, release. Bypass 00 is stored as 1 for row 0,
    // and 01 as 0 for row 1.
    QTest::newRow("DEQ band bypass is stored inverted")
        << hex("F0F1F2 D1 000001 01  02 02 01 0190 06 0032 00 04 05 06  03 03 01 0190 06 0032 01 04 05 06")
        << QStringList { "deqMode[0]@0=2", "deqMode[0]@1=3", "deqThreshold[0]@0=2", "deqThreshold[0]@1=3",
                         "deq.type[0]@0=1", "deq.type[0]@1=1", "deq.q[0]@1=6", "deq.freq[0]@0=50",
                         "deq.freq[0]@1=50", "deq.bypass[0]@0=1", "deq.bypass[0]@1=0",
                         "deqRatio[0]@0=4", "deqRatio[0]@1=4", "deqAttack[0]@0=5", "deqAttack[0]@1=5",
                         "deqRelease[0]@0=6", "deqRelease[0]@1=6" };
    // The gain record behind the second marker is complete, yet it is not applied: the walk stops
    // at the empty record.
    QTest::newRow("an empty record ends the stream")
        << hex("F0F1F2 F0F1F2 01 000003 0A0B0C0D") << QStringList {};
    // DA carries the slot, the length of the name and then its characters.
    QTest::newRow("preset name")
        << hex("F0F1F2 DA 04 03 616263") << QStringList { "preset4=abc" };
    QTest::newRow("preset slot 32 changes no name")
        << hex("F0F1F2 DA 20 03 616263") << QStringList {};
    // The length byte promises five characters and three follow, so the name is refused rather
    // than shortened.
    QTest::newRow("preset name longer than its record")
        << hex("F0F1F2 DA 04 05 616263") << QStringList {};
    // The second record's command byte is F0, the marker's own first byte. It stands behind a full
    // marker and has to be read as a command.
    QTest::newRow("device id and current preset")
        << hex("F0F1F2 DC 21 F0F1F2 F0 05") << QStringList { "deviceId=0x21", "recallPreset=5" };
    QTest::newRow("generator settings")
        << hex("F0F1F2 FD FD0000 03 07D0 04")
        << QStringList { "genType=3", "genFreq=2000", "genSweepTime=4" };
    // After the band count come seven bytes for the channel: bypass, high-pass and low-pass type,
    // then two frequencies, 0050 for 80 and 4E20 for 20000. Each band adds six: type, gain (2), Q,
    // frequency (2).
    QTest::newRow("EQ of one output with one band")
        << hex("F0F1F2 04 010000 01 00 03 08 0050 4E20 02 01A4 0C 03E8")
        << QStringList { "peqBypass@4=0", "hpType@4=3", "lpType@4=8", "hpFreq@4=80", "lpFreq@4=20000",
                         "peq.type[0]@4=2", "peq.gain[0]@4=420", "peq.q[0]@4=12", "peq.freq[0]@4=1000" };
    // GEQ bands have no type byte, so a band takes five bytes, and only the bypass byte comes
    // before them.
    QTest::newRow("GEQ of input B with one band")
        << hex("F0F1F2 D0 000101 01 00 01A4 0C 03E8")
        << QStringList { "geqBypass@1=0", "geq.gain[0]@1=420", "geq.q[0]@1=12", "geq.freq[0]@1=1000" };
    QTest::newRow("compressor of output 1")
        << hex("F0F1F2 05 010000 01020304050607")
        << QStringList { "comp[0]@4=1", "comp[1]@4=2", "comp[2]@4=3", "comp[3]@4=4", "comp[4]@4=5",
                         "comp[5]@4=6", "comp[6]@4=7" };
    QTest::newRow("gate of input B")
        << hex("F0F1F2 06 000101 0506070809")
        << QStringList { "gate[0]@1=5", "gate[1]@1=6", "gate[2]@1=7", "gate[3]@1=8", "gate[4]@1=9" };
    QTest::newRow("delay of output 8") << hex("F0F1F2 07 010707 1234") << QStringList { "delay@11=0x1234" };
    QTest::newRow("phase of input A") << hex("F0F1F2 08 000000 7F") << QStringList { "phase@0=0x7F" };
    QTest::newRow("channel byte 09 of output 1") << hex("F0F1F2 09 010000 2A") << QStringList { "param@4=0x2A" };
    QTest::newRow("FIR parameters of output 2")
        << hex("F0F1F2 D4 010101 05 0200 03 03E8 4E20 3C")
        << QStringList { "fir.type@5=5", "fir.order@5=512", "fir.window@5=3", "fir.first@5=1000",
                         "fir.second@5=20000", "fir.attenuation@5=60" };
    // D5 reaches row 4 only because the D4 record before it set the type to 05. The floats are
    // stored low byte first, so 0000803F is 0x3F800000, or 1.0.
    QTest::newRow("FIR coefficients of an output made external in the same stream")
        << hex("F0F1F2 D4 010000 05 0101 00 0014 4E20 3C F0F1F2 D5 0002 0000803F 00000040")
        << QStringList { "fir.type@4=5", "fir.order@4=257", "fir.window@4=0", "fir.first@4=20",
                         "fir.second@4=20000", "fir.attenuation@4=60", "firCoefCount@4=2",
                         "firCoefBits[0]@4=0x3F800000", "firCoefBits[1]@4=0x40000000" };
    // Two outputs become external but only one block follows. Row 5 takes its new FIR parameters
    // and keeps the 260 coefficients from init().
    QTest::newRow("FIR coefficients ending before the second external output's block: it keeps its set")
        << hex("F0F1F2 D4 010001 05 0101 00 0014 4E20 3C 05 0101 00 0014 4E20 3C"
               "F0F1F2 D5 0002 0000803F 00000040")
        << QStringList { "fir.type@4=5", "fir.order@4=257", "fir.window@4=0", "fir.first@4=20",
                         "fir.second@4=20000", "fir.attenuation@4=60", "firCoefCount@4=2",
                         "firCoefBits[0]@4=0x3F800000", "firCoefBits[1]@4=0x40000000",
                         "fir.type@5=5", "fir.order@5=257", "fir.window@5=0", "fir.first@5=20",
                         "fir.second@5=20000", "fir.attenuation@5=60" };
    // The range names the four inputs and 0103 the destination, output index 3. One switch per
    // input follows; input D gets a 0 it already has, so it is not listed.
    QTest::newRow("input routing for output index 3")
        << hex("F0F1F2 21 000003 0103 01000100")
        << QStringList { "route[3]@0=1", "route[3]@1=0", "route[3]@2=1" };
    // Here the range names the outputs and FD00 the generator as the source. The eight switches go
    // to genOutputs, not to the channel rows.
    QTest::newRow("generator routing")
        << hex("F0F1F2 21 010007 FD00 0101000000000001")
        << QStringList { "genOutputs[0]=1", "genOutputs[1]=1", "genOutputs[2]=0", "genOutputs[7]=1" };
    QTest::newRow("unknown record is skipped") << hex("F0F1F2 77 0102") << QStringList {};

    // Ranges and counts beyond the room of the records.
    QTest::newRow("input indices beyond input D are stepped over")
        << hex("F0F1F2 01 000007 0102030405060708")
        << QStringList { "gain@0=1", "gain@1=2", "gain@2=3", "gain@3=4" };
    // The indices are signed, so FF is -1 and the range runs from -1 to 1. Its first value 09 is
    // used up without a row, and 0A and 0B reach rows 4 and 5.
    QTest::newRow("a negative first index is stepped over")
        << hex("F0F1F2 01 01FF01 090A0B") << QStringList { "gain@4=0x0A", "gain@5=0x0B" };
    QTest::newRow("first index above the last changes nothing")
        << hex("F0F1F2 01 000300 09") << QStringList {};
    // Type 05 has no rows, but the record's length is still respected, so the phase record behind
    // it is found and applied.
    QTest::newRow("type without records is stepped over")
        << hex("F0F1F2 07 050000 1234 F0F1F2 08 000000 01") << QStringList { "phase@0=1" };
    QTest::newRow("routing to an output beyond 8 changes nothing")
        << hex("F0F1F2 21 000003 0108 01010101") << QStringList {};
    // 0x20 is 32 bands, one too many. The record is filled to the full 7 + 6 * 32 = 199 bytes, so
    // that it fails on the count and not for want of data.
    QTest::newRow("EQ band count above 31 is refused")
        << hex("F0F1F2 04 010000 20") + QByteArray(7 + 6 * 32, '\x01') << QStringList {};
    // The filling is 1 + 5 * 32 = 161 bytes, again enough for all the bands announced.
    QTest::newRow("GEQ band count above 31 is refused")
        << hex("F0F1F2 D0 000000 20") + QByteArray(1 + 5 * 32, '\x01') << QStringList {};
    // Six bands of twelve bytes are present in full; only the count is out of range.
    QTest::newRow("DEQ band count above 5 is refused")
        << hex("F0F1F2 D1 000000 06") + QByteArray(12 * 6, '\x01') << QStringList {};
    QTest::newRow("link group 32 is refused, not folded into another")
        << hex("F0F1F2 F9 20 01 0001") << QStringList {};
    // Member 0500 names a type without rows and is dropped, while input D still joins and gets
    // linkByte 3 + 1 = 4.
    QTest::newRow("link group members without a record are left out")
        << hex("F0F1F2 F9 03 02 0003 0500") << QStringList { "group3=0003", "linkByte@3=4" };
    // Two members are announced and one is there, so even the complete one is not taken.
    QTest::newRow("link group cut short is refused")
        << hex("F0F1F2 F9 03 02 0003") << QStringList {};

    // Record bytes that spell the marker.
    QTest::newRow("last record spelling the marker is read once, not again from inside")
        << hex(kGateSpellingTheMarker)
        << QStringList { "gate[0]@0=0", "gate[1]@0=0x10", "gate[2]@0=240", "gate[3]@0=241", "gate[4]@0=242",
                         "gate[0]@1=1", "gate[1]@1=0", "gate[2]@1=0", "gate[3]@1=3", "gate[4]@1=10",
                         "gate[0]@2=0", "gate[1]@2=0x20", "gate[2]@2=4", "gate[3]@2=4", "gate[4]@2=4",
                         "gate[0]@3=0", "gate[1]@3=0x30", "gate[2]@3=5", "gate[3]@3=5", "gate[4]@3=5" };
    // Four inputs of five gate bytes make 20 bytes, and the next marker stands exactly behind
    // them, so the marker inside is data. Read from inside, 01 000003 0A002004 would set the four
    // gains to 0x0A, 0x00, 0x20 and 0x04.
    QTest::newRow("record spelling the marker, then another")
        << hex(kGateSpellingTheMarker) + hex("F0F1F2 08 000000 7F")
        << QStringList { "gate[0]@0=0", "gate[1]@0=0x10", "gate[2]@0=240", "gate[3]@0=241", "gate[4]@0=242",
                         "gate[0]@1=1", "gate[1]@1=0", "gate[2]@1=0", "gate[3]@1=3", "gate[4]@1=10",
                         "gate[0]@2=0", "gate[1]@2=0x20", "gate[2]@2=4", "gate[3]@2=4", "gate[4]@2=4",
                         "gate[0]@3=0", "gate[1]@3=0x30", "gate[2]@3=5", "gate[3]@3=5", "gate[4]@3=5",
                         "phase@0=0x7F" };
    // Two delays need four bytes, 00 F0F1F2, but 08 follows them and no marker. The record
    // therefore ends at the first marker and is too short to apply, while the phase record behind
    // it takes effect despite its extra byte 33.
    QTest::newRow("record short of its layout with no marker at its end is cut at the first")
        << hex("F0F1F2 07 000001 00 F0F1F2 08 000000 7F 33") << QStringList { "phase@0=0x7F" };
}

void tst_StateRecords::decode()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, changes);

    DeviceState expected = AllData::state;
    for (const QString &c : changes) {
        expect(expected, c);
        // Without this the loop would go on after a bad spec and the comparison would report a
        // misleading difference.
        if (QTest::currentTestFailed())
            return;
    }
    const DeviceState before = AllData::state;
    // The first applyRecords call shortens stream, so the second decoding needs its own copy.
    QByteArray again = stream;
    AllData::applyRecords(stream);
    QString where;
    QVERIFY2(sameState(AllData::state, expected, &where), qPrintable(where));

    // Decoded into a state unlike the records everywhere, the parts the
    // stream carried, taken into the records, change them as decoding it
    // there did: every field it wrote, and nothing else.
    auto elsewhere = unlike(before);
    CarriedParts carried;
    AllData::applyRecords(again, *elsewhere, &carried);
    auto taken = std::make_unique<DeviceState>(before);
    // The copy goes from the decoded state into a fresh copy of the records. A part missing from
    // carried keeps its old value, and one marked too many brings in an inverted value; both fail
    // the comparison.
    carried.copy(*elsewhere, *taken);
    QVERIFY2(sameState(*taken, expected, &where), qPrintable(QStringLiteral("taken: ") + where));
}

// With a target passed in, the decoder must write there alone, for channel rows and device-wide
// values alike.
void tst_StateRecords::decodesIntoAScratchImage()
{
    DeviceState scratch;
    const DeviceState before = AllData::state;
    QByteArray stream = hex("E1 F0F1F2 01 000003 0A0B0C0D F0F1F2 01 FD0000 50");
    AllData::applyRecords(stream, scratch);
    QCOMPARE(scratch.channelTable[2].gain, quint8(0x0C));
    QCOMPARE(scratch.genLevel, quint8(0x50));
    QString where;
    QVERIFY2(sameState(AllData::state, before, &where), qPrintable(where));
}

void tst_StateRecords::verdict_data()
{
    QTest::addColumn<QByteArray>("stream");
    // Clean means that every record was known, complete and in range, with nothing left over. It
    // does not say whether something was applied: the row with an unknown command holds a good
    // gain record too.
    QTest::addColumn<bool>("clean");

    QTest::newRow("gain record") << hex("F0F1F2 01 000003 0A0B0C0D") << true;
    QTest::newRow("generator level") << hex("F0F1F2 01 FD0000 50") << true;
    // A stream without a marker has no record that could be wrong, so it counts as clean.
    QTest::newRow("no records at all") << hex("E1") << true;
    QTest::newRow("unknown command byte") << hex("F0F1F2 01 000003 0A0B0C0D F0F1F2 77 0102") << false;
    QTest::newRow("record cut short") << hex("F0F1F2 01 000003 0A0B") << false;
    // One delay takes two bytes, 0010, and the 33 behind it belongs to nothing.
    QTest::newRow("bytes beyond the layout") << hex("F0F1F2 07 010101 0010 33") << false;
    QTest::newRow("first index above the last") << hex("F0F1F2 01 000300 0A") << false;
    // Indices 2 to 4 go one past input D. Decoding steps over such an index, but the stream is no
    // longer clean.
    QTest::newRow("range past the inputs") << hex("F0F1F2 08 000204 010101") << false;
    QTest::newRow("channel type with no rows") << hex("F0F1F2 07 050000 0010") << false;
    QTest::newRow("preset slot above 31") << hex("F0F1F2 DA 20 01 41") << false;
    QTest::newRow("empty record") << hex("F0F1F2 F0F1F2 01 000003 0A0B0C0D") << false;
    QTest::newRow("link member with no record") << hex("F0F1F2 F9 03 02 0003 0500") << false;
    // D5 promises two coefficients and holds one. The missing one costs the clean flag, just as
    // the surplus byte 99 does in the next row.
    QTest::newRow("external block promising more")
        << hex("F0F1F2 D4 010000 05 0100 03 03E8 4E20 3C F0F1F2 D5 0002 0000803F") << false;
    QTest::newRow("bytes behind the external blocks")
        << hex("F0F1F2 D4 010000 05 0100 03 03E8 4E20 3C F0F1F2 D5 0001 0000803F 99") << false;
    QTest::newRow("external block in full")
        << hex("F0F1F2 D4 010000 05 0100 03 03E8 4E20 3C F0F1F2 D5 0001 0000803F") << true;
    QTest::newRow("last record spelling the marker") << hex(kGateSpellingTheMarker) << true;
    QTest::newRow("record short of its layout with no marker at its end")
        << hex("F0F1F2 07 000001 00 F0F1F2 08 000000 7F 33") << false;
}

void tst_StateRecords::verdict()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, clean);
    DeviceState scratch;
    QCOMPARE(AllData::applyRecords(stream, scratch), clean);
}

// What the walk leaves in data: the last record without its marker, as
// nextRecord leaves it.
void tst_StateRecords::leftOver_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("left");

    // The leading byte and the finished gain record are gone, and the last record remains without
    // its marker.
    QTest::newRow("the last record stays")
        << hex("E1 F0F1F2 01 000003 0A0B0C0D F0F1F2 08 000000 7F") << hex("08 000000 7F");
    QTest::newRow("no marker leaves everything") << hex("E1 0102") << hex("E1 0102");
    QTest::newRow("an empty record keeps the rest behind its first marker")
        << hex("F0F1F2 F0F1F2 01 000003 0A0B0C0D") << hex("F0F1F2 01 000003 0A0B0C0D");
    // Coefficient blocks are different: they are used up as they are read, so no last record stays
    // behind.
    QTest::newRow("external blocks to the end leave nothing")
        << hex("F0F1F2 D4 010000 05 0100 03 03E8 4E20 3C F0F1F2 D5 0001 0000803F") << QByteArray();
    // Only the three marker bytes in front go; a cut at the marker inside would leave a shorter
    // rest.
    QTest::newRow("a last record spelling the marker stays whole")
        << hex(kGateSpellingTheMarker) << hex(kGateSpellingTheMarker).mid(3);
}

void tst_StateRecords::leftOver()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, left);
    DeviceState scratch;
    AllData::applyRecords(stream, scratch);
    // Hex text is compared so that a failure prints readable bytes.
    QCOMPARE(stream.toHex(' '), left.toHex(' '));
}

namespace {

// Inputs made from a seed the way a fuzzer mutates one: marker bytes written
// or inserted at random places, bytes changed, the end cut off, a piece of
// another seed spliced in.
QList<QByteArray> variants(const QByteArray &seed, const FuzzSeeds &all, quint32 salt, int count)
{
    // The same salt gives the same variants in every run, so a failure can be repeated. The result
    // has count + 1 entries, as the unchanged seed comes first. The list all must not be empty,
    // since a splice picks one of its seeds by index.
    QRandomGenerator rng(salt);
    const QByteArray marker = hex("F0F1F2");
    QList<QByteArray> out { seed };
    for (int n = 0; n < count; ++n) {
        QByteArray v = seed;
        // bounded(1, 5) excludes its upper end, so each variant gets one to four changes, each on
        // top of the one before.
        for (int steps = rng.bounded(1, 5); steps > 0; --steps) {
            // The position may equal the size, which lets insertions append at the end; case 2 has
            // to check for that before it writes a byte.
            const int at = v.isEmpty() ? 0 : rng.bounded(v.size() + 1);
            switch (rng.bounded(6)) {
            case 0:
                v.replace(at, marker.size(), marker);
                break;
            case 1:
                v.insert(at, marker + char(rng.bounded(256)));
                break;
            case 2:
                if (at < v.size())
                    v[at] = char(rng.bounded(256));
                break;
            case 3:
                v.truncate(at);
                break;
            case 4: {
                const QByteArray &other = all.at(rng.bounded(all.size())).second;
                const int from = rng.bounded(other.size() + 1);
                v.insert(at, other.mid(from, rng.bounded(1, 64)));
                break;
            }
            default:
                // A lone F0, F1 or F2 makes broken markers, or completes one with the bytes around
                // it.
                v.insert(at, QByteArray(1, char(0xF0 + rng.bounded(3))));
                break;
            }
        }
        out.append(v);
    }
    return out;
}

} // namespace

// The walk measures a record by its own layout where the earlier one tried
// every later marker; both must come to the same records. Only a last record
// stretched to the end differs: the earlier walk then read it again from
// inside, so there it is held to that walk stopping at the end.
void tst_StateRecords::agreesWithTheEarlierWalk_data()
{
    QTest::addColumn<QList<QByteArray>>("inputs");

    const FuzzSeeds seeds = recordSeeds();
    // The salt goes up with every row, so each seed gets mutations of its own.
    quint32 salt = 1;
    for (const auto &seed : seeds)
        QTest::newRow(qPrintable(seed.first)) << variants(seed.second, seeds, salt++, 300);
    // The seven compressor bytes 0001F0F1F20203 have the marker in their middle, and the stream
    // ends in a bare command byte. The mutations thus start from a full record, a false marker and
    // a cut-off record at once.
    QTest::newRow("records spelling the marker")
        << variants(hex(kGateSpellingTheMarker) + hex("F0F1F2 05 010000 0001F0F1F20203 F0F1F2 01"), seeds, salt++,
                    300);

    // What a fuzz run collected, in the folder RECORDS_CORPUS names
    // (fuzz_records-corpus of a sanitizer build). Only on request: the fuzzer
    // of the same test run writes its folder meanwhile, and the earlier walk
    // takes seconds over long inputs.
    const QString dir = qEnvironmentVariable("RECORDS_CORPUS");
    if (dir.isEmpty())
        return;
    QList<QByteArray> corpus;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            corpus.append(file.readAll());
    }
    if (!corpus.isEmpty())
        QTest::newRow("fuzz corpus") << corpus;
}

void tst_StateRecords::agreesWithTheEarlierWalk()
{
    QFETCH(QList<QByteArray>, inputs);

    // Both walks start each input from the same copy, so a difference cannot come from an earlier
    // input.
    DeviceState defaults;
    AllData::initDefaultData(defaults);
    int readAgain = 0;
    for (const QByteArray &input : inputs) {
        DeviceState now = defaults;
        QByteArray nowLeft = input;
        const bool nowClean = AllData::applyRecords(nowLeft, now);

        DeviceState earlier = defaults;
        QByteArray earlierLeft = input;
        bool again = false;
        bool earlierClean = earlierApplyRecords(earlierLeft, earlier, false, &again);
        // The first run of the earlier walk has already changed its state and bytes by reading the
        // last record twice. Both are set back before it runs again, this time stopping at the
        // end.
        if (again) {
            ++readAgain;
            earlier = defaults;
            earlierLeft = input;
            earlierClean = earlierApplyRecords(earlierLeft, earlier, true);
        }

        QString where;
        if (!sameState(now, earlier, &where))
            QFAIL(qPrintable(where + QStringLiteral(" differs after ") + input.toHex(' ')));
        if (nowClean != earlierClean)
            QFAIL(qPrintable(QStringLiteral("the clean flag differs after ") + input.toHex(' ')));
        if (nowLeft != earlierLeft)
            QFAIL(qPrintable(QStringLiteral("the bytes left differ after ") + input.toHex(' ')));
    }
    qDebug("%d inputs, %d with a last record stretched to the end", int(inputs.size()), readAgain);
}

// A megabyte of crafted records: each is read once and measured once.
void tst_StateRecords::longStreams_data()
{
    QTest::addColumn<QByteArray>("pattern");
    // A pattern that fits must give a clean stream and a changed state; one that does not must
    // give neither, however often it is repeated.
    QTest::addColumn<bool>("fits");     // the records fit, and so change the image

    QTest::newRow("gain records without data") << hex("F0F1F2 01") << false;
    QTest::newRow("unknown records") << hex("F0F1F2 77") << false;
    // 80 to 7F runs from -128 to 127 as signed indices, so the record claims 256 channels and
    // brings data for none.
    QTest::newRow("ranges of 256 channels") << hex("F0F1F2 01 00807F") << false;
    // 1F is 31, the highest band count accepted, so the record is refused for its missing data and
    // not for the count.
    QTest::newRow("EQ records of 256 channels") << hex("F0F1F2 04 00807F 1F") << false;
    // One input takes the five bytes 0010F0F1F2, and the next real marker follows at once, so two
    // markers stand back to back in every repetition.
    QTest::newRow("gate records spelling the marker") << hex("F0F1F2 06 000000 0010F0F1F2") << true;
}

void tst_StateRecords::longStreams()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, fits);

    QByteArray stream = hex("E1");
    // Whole patterns are added, so the stream never ends inside one. A four-byte pattern gives
    // 262144 records.
    while (stream.size() < 1024 * 1024)
        stream += pattern;
    DeviceState scratch;
    const DeviceState before = scratch;
    QElapsedTimer timer;
    timer.start();
    const bool clean = AllData::applyRecords(stream, scratch);
    const qint64 ms = timer.elapsed();
    // The limit is wide enough for a slow machine, but searching the rest of the stream anew for
    // every record would mean going through up to a megabyte a quarter of a million times.
    QVERIFY2(ms < 20000, qPrintable(QStringLiteral("%1 ms for a megabyte").arg(ms)));
    QCOMPARE(clean, fits);
    QString where;
    QCOMPARE(!sameState(scratch, before, &where), fits);
    // What is left may be the last record at most, which is shorter than a pattern because its
    // marker is gone.
    QVERIFY(stream.size() <= pattern.size());
}

QTEST_GUILESS_MAIN(tst_StateRecords)
#include "tst_staterecords.moc"
