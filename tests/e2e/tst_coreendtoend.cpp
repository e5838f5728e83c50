// The protocol core, the send queue and the communication worker, wired as
// the composition root wires them, against the device emulator on
// its own loopback address and on a pseudo-terminal. A stand-in takes the main window's
// place: it has its signals and slots and no widgets.

#include "alldata.h"
#include "carriedstate.h"
#include "codecbytes.h"
#include "communicationexecute.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "devicecommands.h"
#include "deviceemulator.h"
#include "loopback.h"
#include "messagekinds.h"
#include "phsenddatahandle.h"
#include "protocolwiring.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QHostAddress kDeviceAddress(Loopback::CoreEndToEnd);
const SendType kDevice{ ConnectionKind::Udp, Loopback::CoreEndToEnd };

TypeNumCH in(int n) { return TypeNumCH(TypeNumCH::Input, quint8(n)); }
TypeNumCH out(int n) { return TypeNumCH(TypeNumCH::Output, quint8(n)); }

QByteArray deviceModel()
{
    RecordsLock lock;
    return AllData::deviceModel;
}

DeviceState consoleState()
{
    RecordsLock lock;
    return AllData::state;
}

// Where the console's records and the device's model differ in anything a
// full state carries; empty when they agree.
QString differenceFromDevice(const DeviceState &device)
{
    const DeviceState console = consoleState();
    QString diff = difference(console, device);
    if (!diff.isEmpty())
        return diff;
    for (int g = 0; g < 32; ++g) {
        if (console.linkGroups[g] != device.linkGroups[g])
            return QStringLiteral("link group %1").arg(g);
        if (console.presetNames[g] != device.presetNames[g])
            return QStringLiteral("preset name %1").arg(g);
    }
    for (int r = 0; r < Channel::Count; ++r) {
        if (console.channelTable[r].linkByte != device.channelTable[r].linkByte)
            return QStringLiteral("link byte of row %1").arg(r);
    }
    if (console.deviceId != device.deviceId || console.recallPreset != device.recallPreset)
        return QStringLiteral("device id or recalled preset");
    return QString();
}

using Write = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Write)

// The main window's side of the wiring, without widgets.
class WindowStandIn : public QObject
{
    Q_OBJECT

public:
    // The connection's identify request, as the main window passes it on.
    void identify(const SendType &to) { emit sigIdentify(to); }
    // A page's notice, after the page wrote its value into the records.
    void pageNotice(const QString &tag, const MessageCtl &msg) { emit sigDataChange(tag, msg); }

    int count(const QString &tag, int kind) const
    {
        int n = 0;
        for (const CoreRecorder::Notice &notice : notices)
            n += notice.tag == tag && notice.msg.kind == kind;
        return n;
    }

    QList<CoreRecorder::Notice> notices;
    QList<SendMesStr> timeouts;
    QList<QPair<SendType, QString>> statuses;
    QList<bool> icons;
    QList<QPair<bool, int>> detections;
    int modeChanges = 0;

signals:
    void Init(QString port, int Rate);
    void sigDataChange(QString, MessageCtl);
    void sigIdentify(SendType to);
    void sigAnnounceDisconnect(SendType link);
    void sigPushState();
    void sigClose();
    void sigCloseSerial();

public slots:
    void onMessageHandle(QString send, MessageCtl msg) { notices.append({ send, msg }); }
    void onDeviceStatus(SendType type, QString status)
    {
        statuses.append({ type, status });
        // An opened port is asked who is there, as the main window does.
        if (type.type == ConnectionKind::Serial && status == QLatin1String("INIT_DONE"))
            identify(type);
    }
    void onDeviceTimeout(SendMesStr msg) { timeouts.append(msg); }
    void ModeChange() { ++modeChanges; }
    void ConnectIconState(bool state) { icons.append(state); }
    void onDetectionTimer(bool on, int ms) { detections.append({ on, ms }); }
    void onIdentified(SendType link) { identities.append(link); }

public:
    QList<SendType> identities;
};

Q_DECLARE_METATYPE(DeviceEmulator::AnswerMode)

class tst_CoreEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void connectAndLoad_data();
    void connectAndLoad();
    void heartbeatEvery2000ms();
    void changesReachTheDevice_data();
    void changesReachTheDevice();
    void frameIsPendingBeforeTheCoreMovesOn();
    void linkedChangeReachesEveryMember();
    void everyThirdFrameDropped();
    void editsWhileAStateIsOnItsWayStand_data();
    void editsWhileAStateIsOnItsWayStand();
    void silentDeviceTimesOut();
    void serialIdentityAndFullState();

private:
    // Identify request to the emulator over UDP; true once the full state is loaded.
    bool connectUdp();
    // Writes into the records as a page does, then sends the page's notice.
    void change(const QString &tag, const MessageCtl &msg, const Write &write);

    std::unique_ptr<ControlCore> core;
    std::unique_ptr<WindowStandIn> window;
    std::unique_ptr<DeviceEmulator> emu;
};

void tst_CoreEndToEnd::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    AllData::resetToStartValues();
    AllData::initDefaultData();

    // A connect attempt is under way for the whole program, as when the user
    // has pressed Connect.
    AllData::sessionOpen = true;

    core = std::make_unique<ControlCore>();
    window = std::make_unique<WindowStandIn>();
    // The wiring installs the splitter before any connection is opened.
    connectProtocol(window.get(), core.get());

    emu = std::make_unique<DeviceEmulator>();
    QVERIFY2(emu->startUdp(kDeviceAddress), qPrintable(emu->log().join(QLatin1Char('\n'))));
}

void tst_CoreEndToEnd::init()
{
    emu->setDropEvery(0);
    emu->setDropOnce(QByteArray());
    emu->setSilent(false);
    window->notices.clear();
    window->timeouts.clear();
}

void tst_CoreEndToEnd::cleanupTestCase()
{
    emit window->sigClose();
    emu.reset();
    // The core's thread ends here; the worker's and the queue's at exit.
    core.reset();
}

bool tst_CoreEndToEnd::connectUdp()
{
    const int loaded = window->count(Tag::RecvData, KindFullState);
    window->identify(kDevice);
    QElapsedTimer clock;
    clock.start();
    while (window->count(Tag::RecvData, KindFullState) == loaded && clock.elapsed() < 10000)
        QTest::qWait(10);
    return window->count(Tag::RecvData, KindFullState) > loaded;
}

void tst_CoreEndToEnd::change(const QString &tag, const MessageCtl &msg, const Write &write)
{
    {
        RecordsLock lock;
        write();
    }
    window->pageNotice(tag, msg);
}

void tst_CoreEndToEnd::connectAndLoad_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::newRow("H, answers in the replies") << 'H' << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("F, answers in frames of the device") << 'F' << DeviceEmulator::AnswerMode::InDeviceFrame;
}

void tst_CoreEndToEnd::connectAndLoad()
{
    QFETCH(char, variant);
    QFETCH(DeviceEmulator::AnswerMode, mode);

    emu->setVariant(variant);
    emu->setAnswerMode(mode);
    const int modes = window->modeChanges;
    const int before = emu->receivedBodies().size();
    QVERIFY(connectUdp());

    // Identify request, identity, F0 7F, then FF F2 00 for the full state.
    const QList<QByteArray> bodies = emu->receivedBodies().mid(before);
    QVERIFY(bodies.size() >= 3);
    QCOMPARE(bodies.at(0).toHex(), QByteArray("fff7"));
    QCOMPARE(bodies.at(1).toHex(), QByteArray("f07f"));
    QCOMPARE(bodies.at(2).toHex(), QByteArray("fff200"));
    QCOMPARE(AllData::currentLink(), kDevice);
    QCOMPARE(deviceModel(), QByteArray("\xD4") + variant);
    QCOMPARE(AllData::deviceVariant(), variant);
    QCOMPARE(window->modeChanges, modes + 1);
    QVERIFY(!window->icons.isEmpty() && window->icons.last() == false);
    QVERIFY(!window->detections.isEmpty() && window->detections.last() == qMakePair(false, 0));

    // Every field the image carries, the link groups, preset names and
    // device values as the device holds them.
    const QString diff = differenceFromDevice(emu->model());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // 500 ms later the external filter of output 2 is asked for and stored.
    const int coefficients = window->count(Tag::RecvData, KindFirCoefs);
    QTRY_COMPARE_WITH_TIMEOUT(window->count(Tag::RecvData, KindFirCoefs), coefficients + 1, 5000);
    QVERIFY(emu->receivedBodies().contains(QByteArray::fromHex("FFD40101")));
    const QString after = differenceFromDevice(emu->model());
    QVERIFY2(after.isEmpty(), qPrintable(after));
}

void tst_CoreEndToEnd::heartbeatEvery2000ms()
{
    QList<qint64> beats;
    qint64 answered = -1;
    QElapsedTimer clock;
    clock.start();
    // Queued from the emulator's thread: frames still on their way when the
    // test ends go with the receiver, before what the lambda refers to.
    QObject receiver;
    connect(emu.get(), &DeviceEmulator::sigFrameReceived, &receiver, [&](QByteArray body, bool) {
        // The core answers the identity with F0 7F, then restarts the
        // heartbeat; the queue keeps that order, so beats of the timer that
        // ran before all arrive ahead of it.
        if (body == QByteArray::fromHex("F07F") && answered < 0)
            answered = clock.elapsed();
        else if (body == QByteArray::fromHex("FA") && answered >= 0)
            beats.append(clock.elapsed());
    });
    QVERIFY(connectUdp());
    QVERIFY(answered >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(beats.size() >= 2, 7000);
    // The identity restarts the heartbeat: the first beat comes 2000 ms
    // after it, the next 2000 ms later. Early only as a coarse timer may end
    // each period (5 %, and the part of a millisecond that its due time and
    // this clock drop), so counted from before the identify request; late by
    // what a loaded machine adds on the road through the threads, counted
    // from the F0 7F.
    const int period = ControlCore::DefaultHeartIntervalMs;
    QVERIFY2(beats.at(0) >= period * 95 / 100 - 1 && beats.at(0) - answered <= period + 800,
             qPrintable(QStringLiteral("%1 %2").arg(beats.at(0)).arg(answered)));
    QVERIFY2(beats.at(1) >= 2 * period * 95 / 100 - 1 && beats.at(1) - answered <= 2 * period + 800,
             qPrintable(QStringLiteral("%1 %2").arg(beats.at(1)).arg(answered)));
}

// One row per kind of change: the records the page writes, its notice.
void tst_CoreEndToEnd::changesReachTheDevice_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<MessageCtl>("msg");
    QTest::addColumn<Write>("write");

    ChannelData *t = AllData::channelTable;
    QTest::newRow("gain") << Tag::Gain << notice(KindGain, in(3)) << Write([t] { t[3].gain = 77; });
    QTest::newRow("mute") << Tag::Gain << notice(KindMute, out(2)) << Write([t] { t[6].mute = 127; });
    QTest::newRow("delay") << Tag::Delay << notice(KindDelay, out(7)) << Write([t] { t[11].delay = 321; });
    QTest::newRow("PEQ band") << Tag::Peq << notice(KindPeqGain, out(4), 6) << Write([t] {
        t[8].peq.gain[6] = 444;
        t[8].peq.freq[6] = 700;
    });
    QTest::newRow("crossover type") << Tag::EqPeqIn << notice(KindHpType, in(0))
                                    << Write([t] { t[0].hpType = FilterType::Bessel18; });
    QTest::newRow("compressor") << Tag::CompGate << notice(KindComp, out(5), 3) << Write([t] { t[9].compRatio = 9; });
    QTest::newRow("noise gate") << Tag::CompGate << notice(KindGate, in(0), 4) << Write([t] { t[0].gateHold = 33; });
    QTest::newRow("routing point") << Tag::Matrix << notice(KindRoute, in(3), -1, out(0))
                                   << Write([t] { t[3].routeToOutput[0] = 1; });
    QTest::newRow("GEQ band") << Tag::Geq << notice(KindGeqBand, in(0), 20) << Write([t] { t[0].geq.gain[20] = 390; });
    QTest::newRow("DEQ threshold") << Tag::Deq << notice(KindDeqThreshold, in(3), 1)
                                   << Write([t] { t[3].deqThreshold[1] = 55; });
    QTest::newRow("FIR order") << Tag::Fir << notice(KindFirParam, out(6), FirIdOrder)
                               << Write([t] { t[10].fir.order = 400; });
    QTest::newRow("generator level") << Tag::Signal << notice(KindGenLevel, TypeNumCH(TypeNumCH::DeviceWide, 0))
                                     << Write([] { AllData::genLevel = 12; });
    QTest::newRow("device id") << Tag::Device << notice(KindDeviceId, in(0)) << Write([] { AllData::deviceId = 42; });
}

void tst_CoreEndToEnd::changesReachTheDevice()
{
    QFETCH(QString, tag);
    QFETCH(MessageCtl, msg);
    QFETCH(Write, write);

    if (AllData::currentLink() != kDevice)
        QVERIFY(connectUdp());
    QTRY_VERIFY_WITH_TIMEOUT(differenceFromDevice(emu->model()).isEmpty(), 5000);
    {
        RecordsLock lock;
        write();
    }
    // The value is new to the device until the notice has carried it there.
    QVERIFY(!differenceFromDevice(emu->model()).isEmpty());
    window->pageNotice(tag, msg);
    QTRY_VERIFY_WITH_TIMEOUT(differenceFromDevice(emu->model()).isEmpty(), 5000);
}

// A frame the core sends is pending as soon as the core is done with the
// notice, even while the queue's own thread is busy: a state that the device
// sent meanwhile replays it over the records.
void tst_CoreEndToEnd::frameIsPendingBeforeTheCoreMovesOn()
{
    CommunicationExecute *worker = CommunicationExecute::getInstance();
    const int connectCoefficients = window->count(Tag::RecvData, KindFirCoefs);
    QVERIFY(connectUdp());
    QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindFirCoefs) > connectCoefficients
                                 && worker->pending().isEmpty(),
                             5000);
    // The queue's thread busy, as on a loaded machine, and the worker too,
    // so that the frame stays pending while it is looked for.
    QSemaphore held;
    QSemaphore release;
    for (QObject *busy : {static_cast<QObject *>(PHSendDatahandle::getInstance()), static_cast<QObject *>(worker)}) {
        QMetaObject::invokeMethod(
            busy, [&] {
                held.release();
                release.acquire();
            },
            Qt::QueuedConnection);
    }
    QVERIFY(held.tryAcquire(2, 5000));
    auto releaseQueue = qScopeGuard([&] { release.release(2); });

    // Input A belongs to no link group: nothing else follows the change.
    int before = -1;
    int after = -1;
    QMetaObject::invokeMethod(
        core.get(), [&] {
            before = worker->pending().size();
            {
                RecordsLock lock;
                AllData::channelTable[0].gain = 66;
            }
            core->onMessageHandle(Tag::Gain, notice(KindGain, in(0)));
            after = worker->pending().size();
        },
        Qt::BlockingQueuedConnection);
    QCOMPARE(after, before + 1);
    releaseQueue.dismiss();
    release.release(2);
    QTRY_COMPARE_WITH_TIMEOUT(emu->model().channelTable[0].gain, quint8(66), 5000);
}

void tst_CoreEndToEnd::linkedChangeReachesEveryMember()
{
    QVERIFY(connectUdp());
    // The link dialog links output 4 to output 3, then tells the device.
    change(Tag::Link, notice(KindLinkGroups, out(3)), [] { AllData::linkChannel(7, 6); });
    QTRY_VERIFY_WITH_TIMEOUT(emu->model().linkGroups[6].size() == 2, 5000);

    // Inputs B and C are linked by the device's own state: a gain change of
    // C reaches B, in the records and on the device.
    QVERIFY(AllData::linkGroupMembers(2).contains(1));
    change(Tag::Gain, notice(KindGain, in(2)), [] { AllData::channelTable[2].gain = 99; });
    change(Tag::Delay, notice(KindDelay, out(3)), [] { AllData::channelTable[7].delay = 1234; });
    QTRY_VERIFY_WITH_TIMEOUT(differenceFromDevice(emu->model()).isEmpty(), 5000);
    const DeviceState device = emu->model();
    QCOMPARE(int(device.channelTable[1].gain), 99);
    QCOMPARE(int(device.channelTable[2].gain), 99);
    QCOMPARE(int(device.channelTable[6].delay), 1234);
    QCOMPARE(int(device.channelTable[7].delay), 1234);
    QTRY_COMPARE(window->count(Tag::LinkGain, KindGain), 1);
    QTRY_COMPARE(window->count(Tag::LinkDelay, KindDelay), 1);
}

void tst_CoreEndToEnd::everyThirdFrameDropped()
{
    QVERIFY(connectUdp());
    int dropped = 0;
    QObject receiver;
    connect(emu.get(), &DeviceEmulator::sigFrameReceived, &receiver, [&dropped](QByteArray, bool wasDropped) {
        dropped += wasDropped;
    });
    emu->setDropEvery(3);
    // Twelve changes, each to a parameter of its own, in quick succession.
    for (int ch = 0; ch < Channel::Count; ++ch) {
        const TypeNumCH at = channelToTypeNum(ch);
        change(ch % 2 ? Tag::Gain : Tag::Delay, notice(ch % 2 ? KindMute : KindDelay, at), [ch] {
            ChannelData &d = AllData::channelTable[ch];
            if (ch % 2)
                d.mute = d.mute ? 0 : 127;
            else
                d.delay = quint16(100 + ch);
        });
    }
    QTRY_VERIFY_WITH_TIMEOUT(differenceFromDevice(emu->model()).isEmpty(), 30000);
    QVERIFY2(dropped >= 2, qPrintable(QString::number(dropped)));
    QVERIFY(window->timeouts.isEmpty());
    emu->setDropEvery(0);
}

// How a state reaches the console while an edit is on its way to the device.
enum class StateRoad {
    Fetch,          // F1 00 7F, and the FF F2 00 that follows is lost once: the edit waits behind it
    FullState,      // the device sends its state while the edit's frame is lost once
    EqRecords,      // the same with the EQ records of input A
    DeviceRecords,  // the same with the device id record
};

Q_DECLARE_METATYPE(StateRoad)

void tst_CoreEndToEnd::editsWhileAStateIsOnItsWayStand_data()
{
    QTest::addColumn<StateRoad>("road");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<MessageCtl>("msg");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QByteArray>("bodyStart");     // of the edit's frame

    ChannelData *t = AllData::channelTable;
    const TypeNumCH generator(TypeNumCH::DeviceWide, 0);
    QTest::newRow("fetch: gain of input A to +20 dB") << StateRoad::Fetch << Tag::Gain << notice(KindGain, in(0))
                                                      << Write([t] { t[0].gain = 100; }) << QByteArray("\x01", 1);
    QTest::newRow("fetch: PEQ band") << StateRoad::Fetch << Tag::Peq << notice(KindPeqGain, out(2), 4)
                                     << Write([t] { t[6].peq.gain[4] = 520; }) << QByteArray("\x04");
    QTest::newRow("fetch: GEQ band") << StateRoad::Fetch << Tag::Geq << notice(KindGeqBand, in(3), 12)
                                     << Write([t] { t[3].geq.gain[12] = 300; }) << QByteArray("\xD0");
    QTest::newRow("fetch: gate hold") << StateRoad::Fetch << Tag::CompGate << notice(KindGate, in(0), 4)
                                      << Write([t] { t[0].gateHold = 77; }) << QByteArray("\x06");
    QTest::newRow("fetch: generator output")
        << StateRoad::Fetch << Tag::Signal << notice(KindGenRoute, out(3), -1, generator)
        << Write([] { AllData::genOutputs[3] = 1; }) << QByteArray("\xF2", 1);
    QTest::newRow("device state: gain") << StateRoad::FullState << Tag::Gain << notice(KindGain, out(5))
                                        << Write([t] { t[9].gain = 90; }) << QByteArray("\x01", 1);
    QTest::newRow("EQ records: PEQ band") << StateRoad::EqRecords << Tag::Peq << notice(KindPeqGain, in(0), 3)
                                          << Write([t] { t[0].peq.gain[3] = 380; }) << QByteArray("\x04");
    QTest::newRow("EQ records: DEQ threshold") << StateRoad::EqRecords << Tag::Deq << notice(KindDeqThreshold, in(0), 1)
                                               << Write([t] { t[0].deqThreshold[1] = 44; }) << QByteArray("\xD1");
    QTest::newRow("device records: device id") << StateRoad::DeviceRecords << Tag::Device << notice(KindDeviceId, in(0))
                                               << Write([] { AllData::deviceId = 99; }) << QByteArray("\xDC");
}

// The device takes the console's edits after the state it sent: once the
// queue has drained, the console's records are the device's, every field.
void tst_CoreEndToEnd::editsWhileAStateIsOnItsWayStand()
{
    QFETCH(StateRoad, road);
    QFETCH(QString, tag);
    QFETCH(MessageCtl, msg);
    QFETCH(Write, write);
    QFETCH(QByteArray, bodyStart);

    CommunicationExecute *worker = CommunicationExecute::getInstance();
    // A fresh connect: each row starts from the device's state.
    const int connectCoefficients = window->count(Tag::RecvData, KindFirCoefs);
    QVERIFY(connectUdp());
    // Settled: the coefficients of the connect, asked for half a second after
    // its state, are in, and nothing is on its way.
    QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindFirCoefs) > connectCoefficients
                                 && differenceFromDevice(emu->model()).isEmpty() && worker->pending().isEmpty(),
                             5000);
    const int dropped = emu->log().filter(QStringLiteral(" dropped")).size();
    const int states = window->count(Tag::RecvData, KindFullState);
    const int coefficients = window->count(Tag::RecvData, KindFirCoefs);
    const int eqRecords = window->count(Tag::RecvEqReset, KindEqReceived);
    const int deviceRecords = window->count(Tag::RecvData, KindDeviceRecords);

    if (road == StateRoad::Fetch) {
        emu->setDropOnce(QByteArray::fromHex("FFF200"));
        QVERIFY(emu->sendStatus(0x7F));
        QTRY_COMPARE_WITH_TIMEOUT(emu->log().filter(QStringLiteral(" dropped")).size(), dropped + 1, 2000);
        change(tag, msg, write);
    } else {
        emu->setDropOnce(bodyStart);
        change(tag, msg, write);
        QTRY_COMPARE_WITH_TIMEOUT(emu->log().filter(QStringLiteral(" dropped")).size(), dropped + 1, 2000);
        // Sent while the edit waits for its resend.
        const DeviceState device = emu->model();
        if (road == StateRoad::FullState)
            QVERIFY(emu->sendMessage(DeviceCommands::fullState(device)));
        else if (road == StateRoad::EqRecords)
            QVERIFY(emu->sendEqRecords(0));
        else
            QVERIFY(emu->sendDeviceRecords(Codec::recordMarker()
                                           + AllData::buildCommand(KindDeviceId, -1, -1, -1, -1, -1, device)));
    }
    switch (road) {
    case StateRoad::Fetch:
    case StateRoad::FullState:
        QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindFullState) > states, 10000);
        // The external filter's coefficients are asked for again.
        QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindFirCoefs) > coefficients, 5000);
        break;
    case StateRoad::EqRecords:
        QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvEqReset, KindEqReceived) > eqRecords, 5000);
        break;
    case StateRoad::DeviceRecords:
        QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindDeviceRecords) > deviceRecords, 5000);
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(worker->pending().isEmpty(), 5000);
    QVERIFY(emu->log().filter(QStringLiteral(" dropped")).size() == dropped + 1);
    const QString diff = differenceFromDevice(emu->model());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(window->timeouts.isEmpty());
}

void tst_CoreEndToEnd::silentDeviceTimesOut()
{
    QVERIFY(connectUdp());
    emu->setSilent(true);
    QElapsedTimer clock;
    clock.start();
    change(Tag::Gain, notice(KindGain, in(0)), [] { AllData::channelTable[0].gain = 11; });

    // Nothing blocks: the core still turns notices into frames at once.
    CoreRecorder rec(core.get());
    change(Tag::Gain, notice(KindPhase, in(1)), [] { AllData::channelTable[1].phase = 127; });
    QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 1000);
    QVERIFY(clock.elapsed() < 1000);

    // Five transmissions 500 ms apart, then the report.
    QTRY_VERIFY_WITH_TIMEOUT(!window->timeouts.isEmpty(), 6000);
    QVERIFY2(clock.elapsed() >= 2300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(window->timeouts.first().type, kDevice.type);
    QVERIFY(!window->timeouts.first().data.isEmpty());

    // The device speaks again: the next change goes through.
    emu->setSilent(false);
    change(Tag::Gain, notice(KindGain, in(0)), [] { AllData::channelTable[0].gain = 12; });
    QTRY_COMPARE_WITH_TIMEOUT(int(emu->model().channelTable[0].gain), 12, 5000);
}

void tst_CoreEndToEnd::serialIdentityAndFullState()
{
    const QString path = emu->startPty();
    QVERIFY2(!path.isEmpty(), qPrintable(emu->log().join(QLatin1Char('\n'))));
    emu->setVariant('H');
    emu->editModel([](DeviceState &s) { s.channelTable[5].gain = 66; });

    // A new attempt: the device on UDP was let go first, as a disconnect does.
    AllData::clearDeviceLink();
    const int loaded = window->count(Tag::RecvData, KindFullState);
    emit window->Init(path, 115200);
    QTRY_VERIFY_WITH_TIMEOUT(window->count(Tag::RecvData, KindFullState) > loaded, 10000);
    const SendType serial{ ConnectionKind::Serial, path };
    QVERIFY(window->statuses.contains(qMakePair(serial, QStringLiteral("INIT_DONE"))));
    QCOMPARE(AllData::currentLink(), serial);
    QCOMPARE(deviceModel(), QByteArray("\xD4H"));
    const QString diff = differenceFromDevice(emu->model());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(int(consoleState().channelTable[5].gain), 66);

    // A change goes out over the serial line too.
    change(Tag::Gain, notice(KindGain, out(3)), [] { AllData::channelTable[7].gain = 55; });
    QTRY_COMPARE_WITH_TIMEOUT(int(emu->model().channelTable[7].gain), 55, 5000);
    emit window->sigClose();
}

QTEST_GUILESS_MAIN(tst_CoreEndToEnd)
#include "tst_coreendtoend.moc"
