/*
 * Checks that a device state written out as a byte image comes back the same when applyRecords
 * reads it. The round-trip tests fill states from fixed random seeds, encode them with stateImage,
 * decode into a state with other content, and compare the fields and mostly the re-encoded bytes.
 * Others look closely at the D5 record, which carries the coefficient blocks of the external
 * outputs: block order, clamping, empty records and cut-off ends. The last ones cover the FIR
 * header of a single output. Several tests work on the shared AllData::state, which init() puts
 * back before each run.
 */
#include "alldata.h"
#include "carriedstate.h"
#include "codecbytes.h"
#include "statefixtures.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
const QByteArray kMarker = QByteArray::fromHex("F0F1F2");

// Coefficient bytes that spell the record marker: inside one float, across
// two floats, and across a block's count and its first float.
void spellMarkers(DeviceState &s)
{
    // Coefficients go out low byte first and the count high byte first, so b's count 0x00F0 and
    // its first coefficient give 00 F0 F1 F2 10 3E. No marker spelled here is followed by D5, so a
    // search for the last "F0F1F2 D5" still finds the real record.
    ChannelData &a = s.channelTable[Channel::FirstOutput];
    ChannelData &b = s.channelTable[Channel::FirstOutput + 1];
    // A count of eight keeps the three crafted coefficients inside the block that is written.
    a.firCoefCount = 8;
    a.firCoefs[0] = fromBits(0x3FF2F1F0);     // F0 F1 F2 3F
    a.firCoefs[1] = fromBits(0xF1F0BBAA);     // AA BB F0 F1
    a.firCoefs[2] = fromBits(0x3F0000F2);     // F2 ...
    b.firCoefCount = 0x00F0;                  // 00 F0, then F1 F2 ...
    b.firCoefs[0] = fromBits(0x3E10F2F1);
}

// Settings whose record bytes spell the marker: a gate's attack, hold and
// release of 240, 241 and 242 (480 ms, 482 ms, 1936 ms), and three
// compressor parameters in a row.
void spellMarkersInRecords(DeviceState &s)
{
    ChannelData &b = s.channelTable[1];
    b.gateAttack = 0xF0;
    b.gateHold = 0xF1;
    b.gateRelease = 0xF2;
    ChannelData &out3 = s.channelTable[Channel::FirstOutput + 2];
    // compFields holds pointers to members. Entries 2 to 4 have to be neighbours in the record, or
    // their bytes do not join into the marker.
    out3.*Codec::compFields[2] = 0xF0;
    out3.*Codec::compFields[3] = 0xF1;
    out3.*Codec::compFields[4] = 0xF2;
}

} // namespace

// Qt Test calls a _data slot first and then runs the slot of the same name once per row, with
// init() before every run.
class tst_StateImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void roundTripThroughTheConsoleImage();
    void noExternalFilters();
    void blocksFollowTheExternalOutputs();
    void externalRecord_data();
    void externalRecord();

    void firHeader();
    void loadFirHeader_data();
    void loadFirHeader();
};

void tst_StateImage::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_StateImage::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
}

void tst_StateImage::roundTrip_data()
{
    // externals has one bit per output: 0x83 covers outputs 1, 2 and 8. Rows with markers set need
    // bits 0 and 1, because spellMarkers writes into outputs 1 and 2 and only external outputs
    // send their coefficients.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("externals");
    QTest::addColumn<int>("coefs");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<bool>("recordMarkers");
    QTest::newRow("random 1") << 1u << -1 << -1 << false << false;
    QTest::newRow("random 2") << 2u << -1 << -1 << false << false;
    QTest::newRow("random 3") << 3u << -1 << -1 << false << false;
    QTest::newRow("every output external, 600 each") << 4u << 0xFF << 600 << false << false;
    QTest::newRow("external outputs with empty blocks") << 5u << 0x5A << 0 << false << false;
    QTest::newRow("coefficients spelling the marker") << 6u << 0xFF << 300 << true << false;
    QTest::newRow("marker spelled, then more outputs") << 7u << 0x83 << 513 << true << false;
    QTest::newRow("gate and compressor spelling the marker") << 8u << 0x12 << 257 << false << true;
    QTest::newRow("every kind of record spelling it") << 9u << 0xFF << 300 << true << true;
}

void tst_StateImage::roundTrip()
{
    QFETCH(quint32, seed);
    QFETCH(int, externals);
    QFETCH(int, coefs);
    QFETCH(bool, markers);
    QFETCH(bool, recordMarkers);

    QRandomGenerator rng(seed);
    DeviceState source;
    randomState(source, rng, externals, coefs);
    if (markers)
        spellMarkers(source);
    if (recordMarkers)
        spellMarkersInRecords(source);

    const QByteArray image = AllData::stateImage(source);
    // The ordinary records lie before this position; four bytes on, past the marker and the
    // command byte, the coefficients begin. The two checks below prove that the crafted bytes
    // landed in their part, as otherwise the row would pass without testing them.
    const int d5 = image.lastIndexOf(hex("F0F1F2 D5"));
    QVERIFY(d5 > 0);
    if (markers)
        QVERIFY2(image.indexOf(kMarker, d5 + 4) > 0, "the coefficients should spell the marker");
    if (recordMarkers) {
        const ChannelData &b = source.channelTable[1];
        // The gate record holds switch, level, attack, hold and release in this order, so the
        // marker stands for the last three.
        const QByteArray gate = QByteArray(1, char(b.gateSwitch)) + char(b.gateLevel) + kMarker;
        QVERIFY2(image.left(d5).contains(gate), "input B's gate record should spell the marker");
    }

    // A different image first, so nothing passes by staying as it was.
    DeviceState target;
    randomState(target, rng, externals, coefs);
    // applyRecords takes bytes off its argument, so it gets a copy and image stays whole for the
    // comparison at the end.
    QByteArray data = image;
    QVERIFY2(AllData::applyRecords(data, target), "the writer's records should decode cleanly");

    const QString diff = difference(source, target);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(AllData::stateImage(target), image);
}

void tst_StateImage::roundTripThroughTheConsoleImage()
{
    // What a project save and open do: the console's image, first byte dropped.
    QRandomGenerator rng(11);
    randomState(AllData::state, rng, 0x24, 257);
    const DeviceState before = carried(AllData::state);
    const QByteArray image = AllData::stateImage();

    // Wiping the shared state makes sure that the values compared below come out of the image.
    AllData::resetToStartValues();
    AllData::initDefaultData();
    QByteArray data = image.mid(1);
    AllData::applyRecords(data);
    const QString diff = firstDifference(before, carried(AllData::state));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_StateImage::noExternalFilters()
{
    QRandomGenerator rng(21);
    DeviceState source;
    randomState(source, rng, 0, 100);
    const QByteArray image = AllData::stateImage(source);
    // Without an external output D5 has no blocks, and the image ends on its command byte.
    QVERIFY(image.endsWith(hex("F0F1F2 D5")));

    DeviceState target = source;
    // 1.5 marks the sets as the target's own, so an empty D5 that cleared or overwrote them would
    // show.
    for (int r = Channel::FirstOutput; r < Channel::Count; ++r)
        target.channelTable[r].firCoefs[0] = 1.5f;
    const DeviceState before = target;
    QByteArray data = image;
    AllData::applyRecords(data, target);
    for (int r = Channel::FirstOutput; r < Channel::Count; ++r) {
        QCOMPARE(target.channelTable[r].firCoefCount, before.channelTable[r].firCoefCount);
        // memcmp covers the whole array bit for bit, including the coefficients beyond the count.
        QVERIFY(std::memcmp(target.channelTable[r].firCoefs, before.channelTable[r].firCoefs,
                            sizeof before.channelTable[r].firCoefs) == 0);
    }
}

void tst_StateImage::blocksFollowTheExternalOutputs()
{
    // Outputs 2 and 5 external: two blocks after D5, in output order.
    ChannelData &two = AllData::channelTable[5];
    ChannelData &five = AllData::channelTable[8];
    two.fir.type = five.fir.type = FirExternal;
    two.firCoefCount = 1;
    two.firCoefs[0] = 1.0f;
    five.firCoefCount = 2;
    five.firCoefs[0] = -0.5f;
    five.firCoefs[1] = 0.25f;
    const QByteArray image = AllData::stateImage();
    const QByteArray tail = image.mid(image.lastIndexOf(hex("F0F1F2 D5")) + 4);
    // The first block is 0001 0000803F, the second has two floats, which makes 6 + 10 = 16 bytes
    // in all.
    QCOMPARE(tail.toHex(' '), (hex("0001") + littleEndian(1.0f) + hex("0002") + littleEndian(-0.5f)
                               + littleEndian(0.25f)).toHex(' '));

    // A block carries no output number. The fresh target learns which outputs are external from
    // the D4 records earlier in the same image, and the blocks are dealt out to those in order.
    DeviceState target;
    QByteArray data = image;
    AllData::applyRecords(data, target);
    QCOMPARE(target.channelTable[5].firCoefCount, quint16(1));
    QCOMPARE(target.channelTable[5].firCoefs[0], 1.0f);
    QCOMPARE(target.channelTable[8].firCoefCount, quint16(2));
    QCOMPARE(target.channelTable[8].firCoefs[1], 0.25f);
}

// Outputs 1 and 2 are made external by the D4 record in front; then a D5
// record; then the expected counts and a few coefficients.
void tst_StateImage::externalRecord_data()
{
    QTest::addColumn<QByteArray>("d5");
    QTest::addColumn<int>("count1");
    QTest::addColumn<int>("count2");
    QTest::addColumn<int>("gain1");     // gain of output 1 from a record behind, or -1

    // The ten floats above the limit of 600 must still be stepped over, or the next block's count
    // would be read out of a coefficient. Each coefficient equals its index, so number 599 must
    // read 599.
    QByteArray many = hex("0262");     // 610 coefficients: more than a record holds
    for (int i = 0; i < 610; ++i)
        many += littleEndian(float(i));
    many += hex("0001") + littleEndian(7.0f);
    QTest::newRow("count above 600 is clamped, the next block still lines up")
        << many << 600 << 1 << -1;

    // The second block promises ten coefficients but holds two and two stray bytes, so its count
    // becomes 2.
    QByteArray cut = hex("0002") + littleEndian(1.0f) + littleEndian(2.0f) + hex("000A")
                     + littleEndian(3.0f) + littleEndian(4.0f) + hex("0506");
    QTest::newRow("block cut short keeps the whole coefficients present") << cut << 2 << 2 << -1;

    // 77 is the count both outputs start with in externalRecord, so it stands for a set left
    // alone.
    QTest::newRow("D5 as the last byte is an empty record") << QByteArray() << 77 << 77 << -1;
    QTest::newRow("marker right behind D5 is an empty record")
        << hex("F0F1F2 01 010000 33") << 77 << 77 << 0x33;
    // A block with count 0 is present and sets the count to 0, unlike a missing block.
    QTest::newRow("records behind the blocks are still applied")
        << hex("0001") + littleEndian(1.0f) + hex("0000 F0F1F2 01 010000 44") << 1 << 0 << 0x44;
}

void tst_StateImage::externalRecord()
{
    QFETCH(QByteArray, d5);
    QFETCH(int, count1);
    QFETCH(int, count2);
    QFETCH(int, gain1);

    DeviceState target;
    target.channelTable[4].firCoefCount = 77;
    target.channelTable[5].firCoefCount = 77;
    // 010001 covers output indices 0 to 1 with nine bytes each, the first being the type, 05 for
    // FirExternal.
    QByteArray data = hex("E1 F0F1F2 D4 010001") + hex("05 0100 00 0014 4E20 15").repeated(2)
                      + hex("F0F1F2 D5") + d5;
    AllData::applyRecords(data, target);

    QCOMPARE(int(target.channelTable[4].fir.type), int(FirExternal));
    QCOMPARE(int(target.channelTable[4].firCoefCount), count1);
    QCOMPARE(int(target.channelTable[5].firCoefCount), count2);
    if (count1 == 600) {
        QCOMPARE(target.channelTable[4].firCoefs[599], 599.0f);
        QCOMPARE(target.channelTable[5].firCoefs[0], 7.0f);
    }
    if (count2 == 2 && count1 == 2) {
        QCOMPARE(target.channelTable[4].firCoefs[1], 2.0f);
        QCOMPARE(target.channelTable[5].firCoefs[1], 4.0f);
    }
    if (gain1 >= 0)
        QCOMPARE(int(target.channelTable[4].gain), gain1);
}

void tst_StateImage::firHeader()
{
    FirParam &f = AllData::channelTable[4].fir;
    f.type = FirLowPass;
    f.order = 512;
    f.window = WindowHanning;
    f.freq1 = 1000;
    f.freq2 = 20000;
    f.attenuation = 60;
    // The header has 17 bytes: eight of lead-in (E1, marker, D4, channel range) and nine of
    // parameters, with 512 as 0200, 1000 as 03E8 and 60 as 3C.
    QCOMPARE(AllData::firHeader(4).toHex(' '), hex("E1 F0F1F2 D4 010000 01 0200 03 03E8 4E20 3C").toHex(' '));
    // Outputs start at row 4, so row 11 is output index 7. Row 12 lies past the table and gives an
    // empty header.
    QCOMPARE(AllData::firHeader(11).mid(5, 3), hex("010707"));
    QVERIFY(AllData::firHeader(12).isEmpty());
}

void tst_StateImage::loadFirHeader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("loaded");

    const QByteArray header = hex("E1 F0F1F2 D4 010000 01 0200 03 03E8 4E20 3C");
    QTest::newRow("a header") << header << 4 << true;
    // The header names output index 0 but is loaded into row 6: the channel argument decides, not
    // the bytes.
    QTest::newRow("bytes after the header are ignored") << header + hex("AABB") << 6 << true;
    QTest::newRow("16 bytes are refused") << header.left(16) << 4 << false;
    QTest::newRow("a single byte is refused") << hex("E1") << 4 << false;
    QTest::newRow("no row for channel 12") << header << 12 << false;
}

void tst_StateImage::loadFirHeader()
{
    QFETCH(QByteArray, data);
    QFETCH(int, channel);
    QFETCH(bool, loaded);

    const QByteArray original = data;
    const DeviceState before = AllData::state;
    QCOMPARE(AllData::loadFirHeader(data, channel), loaded);
    if (!loaded) {
        // A refused header must leave both the caller's bytes and the state as they were.
        QCOMPARE(data, original);
        QVERIFY(firstDifference(before, AllData::state).isEmpty());
        return;
    }
    // Loading strips the eight lead-in bytes and leaves the parameters and whatever followed them.
    QCOMPARE(data, original.mid(8));
    const FirParam &f = AllData::channelTable[channel].fir;
    QCOMPARE(int(f.type), 1);
    QCOMPARE(int(f.order), 512);
    QCOMPARE(int(f.window), 3);
    QCOMPARE(f.freq1, 1000);
    QCOMPARE(f.freq2, 20000);
    QCOMPARE(int(f.attenuation), 60);
    QCOMPARE(int(f.dbFloor), -96);    // the graph floor is not in the header
    // Written back, the header is the same bytes.
    QCOMPARE(AllData::firHeader(channel).mid(8), original.mid(8, 9));
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_StateImage)
#include "tst_stateimage.moc"
