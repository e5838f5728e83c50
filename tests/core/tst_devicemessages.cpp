/*
 * Feeds device messages straight into ControlCore::onReadyRead() and checks what they do to the
 * global AllData records and what the core answers. The first byte selects the kind, such as F1
 * for status, F2 for data and F7 for identity. CoreRecorder notes the events as text in rec->order
 * and the sent frames, with receiver and time, in rec->frames; an empty order shows that a message
 * was ignored. Because AllData is global, init() rebuilds it, the core and the recorder before
 * each row. The heartbeat and the delayed coefficient requests need the event loop, which runs
 * only inside the QTest waits.
 */
#include "alldata.h"
#include "codecbytes.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "loopback.h"
#include "statefixtures.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace {

// fromHex() skips characters that are not hex digits, so spaces in the texts below merely group
// the bytes.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Two different connections, so a test can tell whom an answer went to and can play one device
// against another.
const SendType kSerial{ ConnectionKind::Serial, QStringLiteral("COM3") };
const SendType kUdp{ ConnectionKind::Udp, Loopback::DeviceMessages };

// High byte first, and only the low 16 bits: 601 becomes 02 59.
QByteArray word(int v)
{
    QByteArray out;
    out.append(char(quint8(v >> 8)));
    out.append(char(quint8(v)));
    return out;
}

// Compares the channel rows byte for byte and nothing else, so a change to link groups or preset
// names does not show here.
bool sameRows(const DeviceState &a, const DeviceState &b)
{
    return std::memcmp(a.channelTable, b.channelTable, sizeof a.channelTable) == 0;
}

// F2 D4 t n C and `present` coefficients 0.001, 0.002, ... as the device sends them.
QByteArray firMessage(const QByteArray &address, int count, int present)
{
    // The header takes `count` while `present` decides how many coefficients follow, so a message
    // can promise more or fewer than it carries. Each coefficient goes out as its IEEE bits,
    // highest byte first.
    QByteArray message = hex("F2D4") + address + word(count);
    for (int i = 0; i < present; ++i) {
        const quint32 bits = bitsOf(0.001f * float(i + 1));
        for (int s = 24; s >= 0; s -= 8)
            message.append(char(quint8(bits >> s)));
    }
    return message;
}

} // namespace

class tst_DeviceMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void status_data();
    void status();
    void identity_data();
    void identity();
    void fullState_data();
    void fullState();
    void levelReport_data();
    void levelReport();
    void eqRecord_data();
    void eqRecord();
    void deviceRecord();
    void firCoefficients_data();
    void firCoefficients();
    void coefficientsSavedAndUploaded_data();
    void coefficientsSavedAndUploaded();
    void ignored_data();
    void ignored();
    void heartbeat();

private:
    // Declared before rec so that it is destroyed after it, since the recorder is made from this
    // object's raw pointer.
    std::unique_ptr<ControlCore> core;
    std::unique_ptr<CoreRecorder> rec;
};

void tst_DeviceMessages::initTestCase()
{
    // QSignalSpy can only hold arguments whose types are known to the meta-object system;
    // identity() reads a SendType back from one.
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_DeviceMessages::init()
{
    AllData::resetToStartValues();
    // The fixed seed gives every row the same starting state, so a failure can be repeated.
    QRandomGenerator rng(3);
    randomState(AllData::state, rng, 0, 77);
    // No channel starts out linked, whatever randomState() wrote; fullState() builds the groups it
    // needs itself.
    for (ChannelData &d : AllData::channelTable)
        d.linkByte = 0;
    AllData::sessionOpen = true;
    // The old recorder has to go first, because the next line destroys the core it was made from.
    rec.reset();
    core = makeLocalCore();
    rec = std::make_unique<CoreRecorder>(core.get());
}

void tst_DeviceMessages::status_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("bodies");

    QTest::newRow("7E runs the watchdog for 6000 ms") << hex("F1007E") << QStringList{ "detection:1:6000" }
                                                      << QStringList();
    QTest::newRow("7F fetches the full state") << hex("F1007F") << QStringList{ "frame" } << QStringList{ "fff200" };
    QTest::newRow("other first byte") << hex("F1017F") << QStringList() << QStringList();
    QTest::newRow("other second byte") << hex("F10055") << QStringList() << QStringList();
    QTest::newRow("cut short") << hex("F100") << QStringList() << QStringList();
    QTest::newRow("bare command byte") << hex("F1") << QStringList() << QStringList();
}

void tst_DeviceMessages::status()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, order);
    QFETCH(QStringList, bodies);

    core->onReadyRead(kSerial, message);
    QCOMPARE(rec->order, order);
    QCOMPARE(rec->bodies(), bodies);
    for (const CoreRecorder::Frame &f : qAsConst(rec->frames))
        QCOMPARE(f.to, kSerial);
    // A status message does not identify a device: the answer goes to the connection it came from,
    // yet no link is recorded.
    QVERIFY(AllData::currentLink().isEmpty());
}

// A valid identity is F7, the model byte D4 and the variant letter H or F. A malformed one brings
// hint 22 even while a device is linked, whereas a valid one from a second connection is dropped
// without a hint.
void tst_DeviceMessages::identity_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("otherDevice");   // another connection's device answered first
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("refusal");

    const QStringList hint{ "hint:22" };
    QTest::newRow("H, four by eight") << hex("F7D448") << false << true << QStringList();
    QTest::newRow("F, three by six") << hex("F7D446") << false << true << QStringList();
    QTest::newRow("bytes behind the variant") << hex("F7D44899") << false << true << QStringList();
    QTest::newRow("wrong variant letter") << hex("F7D447") << true << false << hint;
    QTest::newRow("wrong model byte") << hex("F7D548") << true << false << hint;
    QTest::newRow("no variant") << hex("F7D4") << true << false << hint;
    QTest::newRow("bare command byte") << hex("F7") << true << false << hint;
    // Once a device has answered, another connection's answer takes nothing
    // from it: no answer, no state request, the link stays.
    QTest::newRow("from another connection") << hex("F7D448") << true << false << QStringList();
}

void tst_DeviceMessages::identity()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, otherDevice);
    QFETCH(bool, accepted);
    QFETCH(QStringList, refusal);

    const SendType earlier = otherDevice ? SendType{ ConnectionKind::Udp, Loopback::DeviceMessagesEarlier } : SendType{};
    {
        RecordsLock lock;
        AllData::deviceLink = earlier;
    }
    // Set before the message arrives, because an accepted identity starts the timer. The 20 ms
    // keep the wait at the end short.
    core->setHeartInterval(20);
    QSignalSpy identified(core.get(), &ControlCore::sigIdentified);
    core->onReadyRead(kSerial, message);

    // A refused identity must leave both the link and the model alone; M612 is the model in place
    // after init().
    if (!accepted) {
        QCOMPARE(rec->order, refusal);
        QCOMPARE(identified.count(), 0);
        QCOMPARE(AllData::currentLink(), earlier);
        QCOMPARE(AllData::deviceModel, QByteArray("M612"));
        return;
    }
    QCOMPARE(AllData::currentLink(), kSerial);
    // Model byte and variant letter are kept together, D4 48 in the first row; bytes behind them
    // are not kept.
    QCOMPARE(AllData::deviceModel, message.mid(1, 2));
    QCOMPARE(identified.count(), 1);
    QCOMPARE(identified.at(0).at(0).value<SendType>(), kSerial);
    // No event loop has run since the message was handed over, so a heartbeat tick cannot have
    // slipped in between these entries.
    QCOMPARE(rec->order, (QStringList{ "frame", "mode", "frame" }));
    QCOMPARE(rec->bodies(), (QStringList{ "f07f", "fff200" }));
    for (const CoreRecorder::Frame &f : qAsConst(rec->frames)) {
        QCOMPARE(f.to, kSerial);
        QVERIFY(f.wellFormed);
    }
    // The heartbeat runs, to the device that answered.
    QTRY_VERIFY_WITH_TIMEOUT(rec->frames.size() >= 3, 2000);
    QCOMPARE(rec->frames.at(2).body, hex("FA"));
    QCOMPARE(rec->frames.at(2).to, kSerial);
}

// The device sends its whole state; the outputs whose FIR is external get
// their coefficients asked for 500 ms later.
void tst_DeviceMessages::fullState_data()
{
    QTest::addColumn<int>("externals");
    QTest::addColumn<QStringList>("requests");

    // Bit n of the mask stands for output n + 1: 0x12 has bits 1 and 4 set. The requests name the
    // same outputs by type and index, 01 01 and 01 04.
    QTest::newRow("outputs 2 and 5 external") << 0x12 << QStringList{ "ffd40101", "ffd40104" };
    QTest::newRow("no external output") << 0x00 << QStringList();
}

void tst_DeviceMessages::fullState()
{
    QFETCH(int, externals);
    QFETCH(QStringList, requests);

    // Groups before: A+B and outputs 1+3, and a list past the first twelve.
    QVERIFY(AllData::linkChannel(1, 0));
    QVERIFY(AllData::linkChannel(6, 4));
    AllData::linkGroups[20] = { TypeNumCH(0, 3) };

    QRandomGenerator rng(99);
    DeviceState source;
    randomState(source, rng, externals, 300);
    // Inputs C and D belong to none of the groups set up above, so the new group cannot be
    // mistaken for a leftover. It travels as a record of its own behind the state image.
    source.linkGroups[2] = { TypeNumCH(0, 2), TypeNumCH(0, 3) };
    const QByteArray message = hex("F200") + AllData::stateImage(source)
                               + AllData::moduleRecord(CmdLinkGroup, 2, -1, -1, source);

    rec->clear();   // times count from before the state arrives
    core->onReadyRead(kUdp, message);

    const QString diff = difference(source, AllData::state);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // A dissolved group has to vanish from both places that record it: the link bytes of its
    // channels and its list.
    for (int ch : { 0, 1, 4, 6 })
        QCOMPARE(int(AllData::channelTable[ch].linkByte), 0);
    QVERIFY(AllData::linkGroups[0].isEmpty());
    QVERIFY(AllData::linkGroups[4].isEmpty());
    QCOMPARE(AllData::linkGroups[2], source.linkGroups[2]);
    // The link byte is the group's index plus one, here 2 + 1, which leaves 0 to mean not linked.
    QCOMPARE(int(AllData::channelTable[3].linkByte), 3);
    // The list at index 20 is not cleared along with the old groups.
    QCOMPARE(AllData::linkGroups[20].size(), 1);

    QCOMPARE(rec->order, (QStringList{ "hint:2", "detection:0:0", "icon:0", "change:RECV_DATA:64" }));
    const MessageCtl &msg = rec->changes.at(0).msg;
    QCOMPARE(msg.ch, TypeNumCH(0xFF, 0xFF));
    QCOMPARE(msg.value, -1);

    // Nothing may go out while the message is being handled; the requests wait for the timer.
    QVERIFY(rec->frames.isEmpty());
    if (requests.isEmpty()) {
        // The absence of a frame cannot be polled for, so this waits out the whole delay and 200
        // ms more.
        QTest::qWait(ControlCore::DefaultFirRequestDelayMs + 200);
        QVERIFY(rec->frames.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(rec->frames.size(), requests.size(), 3000);
    QCOMPARE(rec->bodies(), requests);
    for (const CoreRecorder::Frame &f : qAsConst(rec->frames)) {
        // The requests go to the connection that sent the state, although no identity has set a
        // link in this test.
        QCOMPARE(f.to, kUdp);
        // A coarse timer may fire up to 5 % early, and its due time and this
        // clock both drop the part of a millisecond.
        QVERIFY2(f.atMs >= ControlCore::DefaultFirRequestDelayMs * 95 / 100 - 1, qPrintable(QString::number(f.atMs)));
    }
}

void tst_DeviceMessages::levelReport_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("applied");

    // The layout is 12 level bytes and two bytes for each of five gains on four inputs: 12 + 4 * 5
    // * 2 = 52.
    QTest::newRow("52 bytes") << 52 << true;
    QTest::newRow("longer than the layout") << 60 << true;
    // A report is taken whole or not at all: 51 bytes hold every level and 19 complete gains, yet
    // none of them may be stored.
    QTest::newRow("one live gain byte short") << 51 << false;
    QTest::newRow("levels only") << 12 << false;
    QTest::newRow("11 bytes") << 11 << false;
    QTest::newRow("empty") << 0 << false;
}

void tst_DeviceMessages::levelReport()
{
    QFETCH(int, size);
    QFETCH(bool, applied);

    QByteArray report;
    // Values from 200 up have the top bit set, so reading them as signed bytes would turn 200 into
    // -56.
    for (int ch = 0; ch < Channel::Count; ++ch)
        report.append(char(200 + ch));
    for (int i = 0; i < 20; ++i)
        report += word(0x0190 + 3 * i);
    // Filler behind the layout that only the 60-byte row keeps; truncate() removes it from the
    // shorter ones.
    report += QByteArray(8, char(0x55));
    report.truncate(size);
    const DeviceState before = AllData::state;

    core->onReadyRead(kUdp, hex("F2F5") + report);

    if (!applied) {
        QVERIFY(sameRows(AllData::state, before));
        QVERIFY(rec->order.isEmpty());
        return;
    }
    for (int ch = 0; ch < Channel::Count; ++ch)
        QCOMPARE(AllData::channelTable[ch].level, 200 + ch);
    for (int in = 0; in < 4; ++in) {
        // The gains rise by 3, so each is distinct and a swapped band or input shows: input index
        // 2, band index 1 has to hold 400 + 3 * 11 = 433.
        for (int b = 0; b < 5; ++b)
            QCOMPARE(int(AllData::channelTable[in].deqLiveGain[b]), 0x0190 + 3 * (in * 5 + b));
    }
    // The report carries live gains for the inputs alone, so those of the outputs must stay as
    // they were.
    for (int out = Channel::FirstOutput; out < Channel::Count; ++out)
        QVERIFY(std::memcmp(AllData::channelTable[out].deqLiveGain, before.channelTable[out].deqLiveGain,
                            sizeof before.channelTable[out].deqLiveGain) == 0);
    QCOMPARE(rec->order, QStringList{ "change:RECV_DATA:72" });
}

// One channel's EQ record: F0 F1 F2 04, the range (type, index, index),
// the band count and the channel's bytes, cut from a record of the side.
void tst_DeviceMessages::eqRecord_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("cut");     // bytes kept, or -1 for all

    QTest::newRow("input C") << 2 << -1;
    QTest::newRow("output 8") << 11 << -1;
    // Seven bytes are F2 04, the marker F0 F1 F2, 04 and the channel type, so the message ends
    // just before the first index.
    QTest::newRow("cut before the channel number") << 2 << 7;
}

void tst_DeviceMessages::eqRecord()
{
    QFETCH(int, channel);
    QFETCH(int, cut);

    QRandomGenerator rng(5);
    DeviceState source;
    randomState(source, rng, 0, 0);
    const TypeNumCH ch = channelToTypeNum(channel);
    const QByteArray side = AllData::moduleRecord(CmdEq, ch.type, -1, -1, source);
    // A channel takes 7 bytes and then six per band. The first channel starts at offset 8, behind
    // the marker and command (4 bytes), the range (3) and the band count (1).
    const int perChannel = 7 + 5 * EqBlock::PeqBands + EqBlock::PeqBands;
    const int first = 8 + perChannel * (ch.num);
    QByteArray message = hex("F204 F0F1F2 04");
    message.append(char(ch.type));
    // First and last index of the range are the same, so the record covers a single channel.
    message.append(char(ch.num));
    message.append(char(ch.num));
    message.append(char(EqBlock::PeqBands));
    message += side.mid(first, perChannel);
    if (cut >= 0)
        message.truncate(cut);
    const DeviceState before = AllData::state;

    core->onReadyRead(kUdp, message);

    // A cut record must leave no trace: no row changes, no change is reported and no hint appears.
    if (cut >= 0) {
        QVERIFY(sameRows(AllData::state, before));
        QVERIFY(rec->order.isEmpty());
        return;
    }
    const ChannelData &got = AllData::channelTable[channel];
    const ChannelData &want = source.channelTable[channel];
    QCOMPARE(got.hpFreq, want.hpFreq);
    QCOMPARE(got.lpType, want.lpType);
    for (int b = 0; b < EqBlock::PeqBands; ++b) {
        QCOMPARE(got.peq.gain[b], want.peq.gain[b]);
        QCOMPARE(got.peq.type[b], want.peq.type[b]);
    }
    QCOMPARE(rec->order, (QStringList{ "change:RECV_EQRESET:35", "hint:15" }));
    QCOMPARE(rec->changes.at(0).msg.ch, ch);
}

void tst_DeviceMessages::deviceRecord()
{
    // Two records share this message: DC with the id 21, then DA with preset index 04, the length
    // 03 and three letters. Both are applied, but only one change is reported.
    core->onReadyRead(kUdp, hex("F2FB F0F1F2 DC 21 F0F1F2 DA 04 03") + QByteArray("abc"));
    QCOMPARE(int(AllData::deviceId), 0x21);
    QCOMPARE(AllData::presetNames[4], QStringLiteral("abc"));
    QCOMPARE(rec->order, QStringList{ "change:RECV_DATA:0" });
    QCOMPARE(rec->changes.at(0).msg.ch, TypeNumCH(0xFF, 0xFF));
}

// Counts from 257 to 513 are stored with their coefficients. Other counts that fit update the
// count and mark the coefficients stale. A count too large, missing bytes or an address outside
// outputs 0 to 7 changes nothing. Address 01 02 is output 3, row 4 + 2 = 6.
void tst_DeviceMessages::firCoefficients_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("present");     // coefficients in the message
    QTest::addColumn<int>("row");         // the row that changes, or -1
    QTest::addColumn<bool>("stored");     // coefficients stored, else only the count; reported either way

    QTest::newRow("257 to output 1") << hex("0100") << 257 << 257 << 4 << true;
    QTest::newRow("513 to output 8") << hex("0107") << 513 << 513 << 11 << true;
    QTest::newRow("more bytes than the count") << hex("0102") << 300 << 310 << 6 << true;
    QTest::newRow("256: only the count, reported") << hex("0102") << 256 << 256 << 6 << false;
    QTest::newRow("514: only the count, reported") << hex("0102") << 514 << 514 << 6 << false;
    QTest::newRow("0: only the count, reported") << hex("0102") << 0 << 0 << 6 << false;
    QTest::newRow("601 would not fit: nothing") << hex("0102") << 601 << 601 << -1 << false;
    QTest::newRow("one coefficient missing: nothing") << hex("0102") << 300 << 299 << -1 << false;
    QTest::newRow("an input: nothing") << hex("0001") << 257 << 257 << -1 << false;
    QTest::newRow("output index 8: nothing") << hex("0108") << 257 << 257 << -1 << false;
    QTest::newRow("generator: nothing") << hex("FD00") << 257 << 257 << -1 << false;
}

void tst_DeviceMessages::firCoefficients()
{
    QFETCH(QByteArray, address);
    QFETCH(int, count);
    QFETCH(int, present);
    QFETCH(int, row);
    QFETCH(bool, stored);

    const DeviceState before = AllData::state;

    core->onReadyRead(kUdp, firMessage(address, count, present));

    for (int r = 0; r < Channel::Count; ++r) {
        if (r == row)
            continue;
        // Comparing the whole row catches a stray write in whichever field it lands.
        QVERIFY2(std::memcmp(&AllData::channelTable[r], &before.channelTable[r], sizeof(ChannelData)) == 0,
                 qPrintable(QString::number(r)));
    }
    if (row < 0) {
        QVERIFY(rec->order.isEmpty());
        return;
    }
    // The pages reload either way: a count alone means the set they showed
    // is not the one the output runs.
    QCOMPARE(rec->order, QStringList{ "change:RECV_DATA:91" });
    const ChannelData &d = AllData::channelTable[row];
    QCOMPARE(int(d.firCoefCount), count);
    QCOMPARE(d.firCoefsStale, !stored);
    if (!stored) {
        // The old coefficients stay in place under the new count, and firCoefsStale records that
        // the two do not belong together.
        QVERIFY(std::memcmp(d.firCoefs, before.channelTable[row].firCoefs, sizeof d.firCoefs) == 0);
        return;
    }
    for (int i = 0; i < count; ++i)
        QCOMPARE(d.firCoefs[i], 0.001f * float(i + 1));
    // The slot behind the last coefficient keeps its value. With 310 sent for a count of 300,
    // taking them all would put 0.301 here.
    QCOMPARE(d.firCoefs[count], before.channelTable[row].firCoefs[count]);
}

// What Save (the state image) and the project push (the upload) carry for an
// external filter on output 3 after the steps: "device:N" is a coefficient
// message with count N and N coefficients, "file:N" a project image's block
// of N coefficients, "page:N" a set of N written by the FIR page.
void tst_DeviceMessages::coefficientsSavedAndUploaded_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("carried");       // the count carried, -1 for no upload and 0 in the image

    QTest::newRow("a set from the device") << QStringList { "device:257" } << 257;
    QTest::newRow("256 after a set: only the count, so none") << QStringList { "device:300", "device:256" } << -1;
    QTest::newRow("514 after a set: none") << QStringList { "device:300", "device:514" } << -1;
    QTest::newRow("0 after a set: none") << QStringList { "device:300", "device:0" } << -1;
    QTest::newRow("a set from the device after a count alone") << QStringList { "device:256", "device:513" } << 513;
    // Three is far below the 257 a device message needs: that range does not apply to coefficients
    // from a project image.
    QTest::newRow("a project file after a count alone") << QStringList { "device:256", "file:3" } << 3;
    QTest::newRow("a project file with no coefficients after a count alone: none")
        << QStringList { "device:256", "file:0" } << -1;
    QTest::newRow("a project file with no coefficients after a set: none")
        << QStringList { "device:300", "file:0" } << -1;
    QTest::newRow("the FIR page's set after a count alone") << QStringList { "device:514", "page:400" } << 400;
}

void tst_DeviceMessages::coefficientsSavedAndUploaded()
{
    QFETCH(QStringList, steps);
    QFETCH(int, carried);
    const int row = Channel::FirstOutput + 2;
    // init() makes no output external, so it is done here, before the steps, because a file step
    // builds its image from the current state.
    AllData::channelTable[row].fir.type = FirExternal;

    for (const QString &step : steps) {
        const int n = step.section(QLatin1Char(':'), 1).toInt();
        // In a project image the count is high byte first but the coefficients are low byte first,
        // unlike a device message, where both are high byte first.
        QByteArray block = word(n);
        for (int i = 0; i < n; ++i)
            block += littleEndian(0.5f + float(i));
        if (step.startsWith(QLatin1String("device"))) {
            core->onReadyRead(kUdp, firMessage(hex("0102"), n, n));
        } else if (step.startsWith(QLatin1String("file"))) {
            // The D5 record is appended by hand behind the other records, so the file's
            // coefficient count can be chosen freely, down to 0.
            QByteArray image = AllData::stateRecords() + hex("F0F1F2 D5") + block;
            QVERIFY(AllData::applyRecords(image));
        } else {
            // Count and coefficients are written under one lock, so code that takes RecordsLock
            // cannot meet the new count with the old values.
            RecordsLock lock;
            ChannelData &d = AllData::channelTable[row];
            d.firCoefCount = quint16(n);
            for (int i = 0; i < n; ++i)
                d.firCoefs[i] = 0.5f + float(i);
        }
    }
    const ChannelData &d = AllData::channelTable[row];
    // The channel keeps the count it last received even when nothing is carried: after 300 and
    // then 256 it says 256, while the image below says 0.
    QCOMPARE(int(d.firCoefCount), carried < 0 ? steps.last().section(QLatin1Char(':'), 1).toInt() : carried);

    const QByteArray image = AllData::stateImage();
    // The coefficient block ends the image, so everything behind its four-byte marker belongs to
    // it; the size check below would fail if another record followed.
    const QByteArray block = image.mid(image.lastIndexOf(hex("F0F1F2 D5")) + 4);
    QByteArray upload;
    const bool uploads = Codec::putFirUpload(upload, d);
    if (carried < 0) {
        // The image still has the record, reduced to a count of zero, whereas the upload is left
        // out altogether.
        QCOMPARE(block.toHex(), word(0).toHex());
        QVERIFY(!uploads);
        QVERIFY(upload.isEmpty());
        return;
    }
    QCOMPARE(block.size(), 2 + 4 * carried);
    QCOMPARE(block.left(2).toHex(), word(carried).toHex());
    QVERIFY(uploads);
    QCOMPARE(upload.size(), 2 + 4 * carried);
    QCOMPARE(upload.left(2).toHex(), word(carried).toHex());
    // Both carry the same floats in opposite byte order, low byte first in the image and high byte
    // first in the upload. They are compared as bit patterns, and copied out with memcpy because
    // they start two bytes in and need not be aligned.
    for (int i = 0; i < carried; ++i) {
        quint32 bits;
        std::memcpy(&bits, block.constData() + 2 + 4 * i, 4);
        QCOMPARE(qFromLittleEndian(bits), bitsOf(d.firCoefs[i]));
        std::memcpy(&bits, upload.constData() + 2 + 4 * i, 4);
        QCOMPARE(qFromBigEndian(bits), bitsOf(d.firCoefs[i]));
    }
}

void tst_DeviceMessages::ignored_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("F2 alone") << hex("F2");
    QTest::newRow("F2 with an unknown second byte") << hex("F299 0102");
    // Only one byte of the two-byte count is there, so it must not be read.
    QTest::newRow("FIR coefficients without a count") << hex("F2D4 0102 01");
    QTest::newRow("EQ record with no record") << hex("F204");
    QTest::newRow("byte with no command") << hex("00 0102");
    QTest::newRow("heartbeat") << hex("FA");
    QTest::newRow("a command the core does not take") << hex("F301 02");
}

void tst_DeviceMessages::ignored()
{
    QFETCH(QByteArray, message);
    const DeviceState before = AllData::state;
    core->onReadyRead(kUdp, message);
    QVERIFY(sameRows(AllData::state, before));
    QVERIFY(rec->order.isEmpty());
    // An ignored message must not make its sender the connected device either.
    QVERIFY(AllData::currentLink().isEmpty());
}

void tst_DeviceMessages::heartbeat()
{
    core->setHeartInterval(30);

    // No device: nothing starts.
    core->StartHeart();
    // At 30 ms per tick, a timer started by mistake would have sent about three frames by now.
    QTest::qWait(100);
    QVERIFY(rec->frames.isEmpty());

    core->onReadyRead(kUdp, hex("F7D448"));
    // The first two frames are the answers to the identity, so waiting for five leaves at least
    // three heartbeats to check from index 2 on.
    QTRY_VERIFY_WITH_TIMEOUT(rec->frames.size() >= 5, 3000);
    for (int i = 2; i < rec->frames.size(); ++i) {
        QCOMPARE(rec->frames.at(i).body, hex("FA"));
        QCOMPARE(rec->frames.at(i).to, kUdp);
        QVERIFY(rec->frames.at(i).wellFormed);
    }

    // Disconnected: the next tick stops the timer and sends nothing.
    {
        RecordsLock lock;
        // The empty link is also what lets the other connection be accepted further down; while a
        // device is linked, its identity would be dropped.
        AllData::deviceLink = SendType();
    }
    // Longer than one interval, so the tick that finds the link empty has passed before the count
    // is taken. The 150 ms after that would have room for five more.
    QTest::qWait(50);
    const int afterClear = rec->frames.size();
    QTest::qWait(150);
    QCOMPARE(rec->frames.size(), afterClear);

    // The next identity starts it again, towards the new device.
    rec->clear();
    core->onReadyRead(kSerial, hex("F7D446"));
    QTRY_VERIFY_WITH_TIMEOUT(rec->frames.size() >= 3, 3000);
    // The recorder was cleared, so index 2 is again the first tick behind the two identity
    // answers.
    QCOMPARE(rec->frames.at(2).body, hex("FA"));
    QCOMPARE(rec->frames.at(2).to, kSerial);
}

QTEST_GUILESS_MAIN(tst_DeviceMessages)
#include "tst_devicemessages.moc"
