/*
 * Drives the control core from the outside and looks at what it emits. A notice with a tag and a
 * MessageCtl goes in; for a UI tag one framed command comes out, and for other tags the notice is
 * passed on as a data change. The expected body is made by calling the encoder directly on the
 * same AllData image, so these tests check which encoder call the core picks, not the encoding
 * itself. Most tests call the core synchronously; the first two run it on its own thread and check
 * how that thread ends.
 */
#include "alldata.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "loopback.h"
#include "statefixtures.h"

#include <QRandomGenerator>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

using Args = QVector<int>;

// Two addresses without a channel row: the generator is reached through the device-wide type,
// while kNone names nothing at all.
const TypeNumCH kGen(TypeNumCH::DeviceWide, 0);
const TypeNumCH kNone(TypeNumCH::NoChannel, 0);
TypeNumCH in(int n) { return TypeNumCH(TypeNumCH::Input, quint8(n)); }
TypeNumCH out(int n) { return TypeNumCH(TypeNumCH::Output, quint8(n)); }

// The body the encoder makes for a call written as in the dispatch table.
QByteArray encoded(const Args &a)
{
    // Missing trailing arguments become -1, the encoder's mark for a parameter not given, so { 5,
    // 79 } stands for buildCommand(5, 79, -1, -1, -1, -1).
    const auto p = [&](int i) { return i < a.size() ? a.at(i) : -1; };
    return AllData::buildCommand(p(0), p(1), p(2), p(3), p(4), p(5));
}

} // namespace

class tst_ControlCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runsOnItsOwnThread();
    void destroyedWithPendingTimers();

    void commandForEveryKind_data();
    void commandForEveryKind();
    void tagsWithoutUiPassThrough_data();
    void tagsWithoutUiPassThrough();
    void pathChoice_data();
    void pathChoice();
    void framesGoToTheConnectedDevice();
    void notifyResultLeavesAsDataChange();
};

void tst_ControlCore::initTestCase()
{
    // Needed once before any queued call: the notices cross threads as registered meta-types.
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_ControlCore::init()
{
    AllData::resetToStartValues();
    // The fixed seed gives the same state on each run, so a failing row can be repeated.
    QRandomGenerator rng(7);
    randomState(AllData::state, rng, 0x0F, 300);
    // Random link bytes would turn single commands into module sends, so the rows start unlinked;
    // pathChoice() sets up its own links.
    for (ChannelData &d : AllData::channelTable)
        d.linkByte = 0;
    // Gives output 4 a known coefficient count, which the row for kind 91 expects as 0001 in its
    // opening bytes.
    AllData::channelTable[Channel::FirstOutput + 3].firCoefCount = 1;
}

void tst_ControlCore::runsOnItsOwnThread()
{
    auto core = std::make_unique<ControlCore>();
    QThread *coreThread = core->thread();
    QVERIFY(coreThread != QThread::currentThread());
    QVERIFY(coreThread->isRunning());

    // A notice from this thread is queued to the core's thread, and the
    // frame it makes is emitted there.
    std::atomic<QThread *> emittedOn{nullptr};
    // The direct connection makes the lambda run on the thread that emits, which is what is to be
    // measured. That thread writes emittedOn while this one reads it later, hence the atomic.
    connect(core.get(), &ControlCore::sigDisposeData, core.get(),
            [&emittedOn](SendType, SendPack) { emittedOn = QThread::currentThread(); }, Qt::DirectConnection);
    // Created before the notice is queued, so the frame cannot be missed.
    CoreRecorder rec(core.get());
    QMetaObject::invokeMethod(core.get(), "onMessageHandle", Qt::QueuedConnection,
                              Q_ARG(QString, Tag::Gain), Q_ARG(MessageCtl, notice(KindGain, in(1))));
    // The notice is handled on the other thread, so the result has to be waited for, for at most
    // five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(rec.frames.size(), 1, 5000);
    QCOMPARE(emittedOn.load(), coreThread);
    QCOMPARE(rec.frames.at(0).body.left(3), QByteArray::fromHex("010001"));

    // A QPointer turns null when its object is deleted, which is how the test sees that
    // stopThread() deletes the thread and does not merely end it.
    QPointer<QThread> watched(coreThread);
    core->stopThread();
    // The core must be back on this thread before it is destroyed here; the reset below also
    // covers destruction after the thread is already gone.
    QCOMPARE(core->thread(), QThread::currentThread());
    QVERIFY(watched.isNull());
    core.reset();
}

void tst_ControlCore::destroyedWithPendingTimers()
{
    // A heartbeat running and FIR requests pending when the core goes: the
    // destructor ends the thread and nothing fires afterwards.
    {
        // The inner block releases the lock before the blocking calls. Held through them, it would
        // stall a core thread that needs it.
        RecordsLock lock;
        AllData::deviceLink = { ConnectionKind::Udp, Loopback::ControlCore };
    }
    auto core = std::make_unique<ControlCore>();
    QPointer<QThread> coreThread(core->thread());
    // The blocking form returns after the slot has run, so the heartbeat is started before the
    // state arrives and before the core is destroyed. It needs the core on another thread; on the
    // same one it would deadlock.
    QMetaObject::invokeMethod(core.get(), "StartHeart", Qt::BlockingQueuedConnection);
    QByteArray state = QByteArray::fromHex("F200") + AllData::stateImage();
    QMetaObject::invokeMethod(core.get(), "onReadyRead", Qt::BlockingQueuedConnection,
                              Q_ARG(SendType, AllData::deviceLink), Q_ARG(QByteArray, state));
    // No stopThread() this time: the destructor alone has to end and delete the thread.
    core.reset();
    QVERIFY(coreThread.isNull());
}

// One row per message kind: the notice, the encoder call the core must make
// and the command bytes that call begins with.
void tst_ControlCore::commandForEveryKind_data()
{
    addNoticeColumns();
    QTest::addColumn<Args>("call");
    QTest::addColumn<QByteArray>("starts");

    // call is what the core must hand to the encoder, written as kind, p1 and so on; starts is a
    // literal prefix of the body, kept independent of the encoder.
    auto row = [](const char *name, const QString &tag, int kind, TypeNumCH ch, int value, TypeNumCH ch2,
                  const Args &call, const char *starts) {
        QTest::newRow(name) << tag << kind << ch << value << ch2 << call << QByteArray::fromHex(starts);
    };
    const TypeNumCH none;
    row("2 gain", Tag::Gain, 2, in(1), -1, none, { 2, 0, 1 }, "010001");
    row("3 mute", Tag::Gain, 3, out(2), -1, none, { 3, 1, 2 }, "020102");
    row("52 phase", Tag::Gain, 52, in(3), -1, none, { 52, 0, 3 }, "080003");
    row("49 delay", Tag::Delay, 49, out(0), -1, none, { 49, 1, 0 }, "070100");
    row("95 delay bypass", Tag::Delay, 95, in(0), -1, none, { 95, 0, 0 }, "d30000");
    // For kind 5 the value goes first, ahead of the channel: value 0 asks for the whole state, 83
    // and 91 below for the two FIR forms.
    row("5 whole state after a copy", Tag::Copy, 5, in(1), 0, none, { 5, 0, 0, 1 }, "f200e1f0f1f201");
    row("5 FIR parameters", Tag::Fir, 5, out(1), 83, none, { 5, 83, 1, 1 }, "f200e1f0f1f2d4");
    row("5 FIR coefficients", Tag::Fir, 5, out(3), 91, none, { 5, 91, 1, 3 }, "f2d401030001");
    row("7 routing point", Tag::Matrix, 7, in(2), -1, out(5), { 7, 0, 2, 1, 5 }, "2100020105");
    // The reset is answered with the routing module, not with one crossing: kind 5 with sub 7
    // instead of the plain kind 7 above.
    row("94 routing reset", Tag::Matrix, 94, in(2), -1, out(5), { 5, 7, 0, 2, 1, 5 }, "f200e1f0f1f221");
    // In the DEQ notices the value is the band. The kind selects the sub number, so kind 8 on band
    // 2 of input B becomes { 11, 2, 2, 0, 1 }.
    row("8 DEQ threshold", Tag::Deq, 8, in(1), 2, none, { 11, 2, 2, 0, 1 }, "d102000102");
    row("19 DEQ band from the curve", Tag::EqDeq, 19, in(1), 3, none, { 11, 4, 3, 0, 1 }, "d104000103");
    // Gain, Q and frequency share sub 4 with the curve, because that command carries the three
    // values together.
    row("20 DEQ gain", Tag::Deq, 20, in(1), 3, none, { 11, 4, 3, 0, 1 }, "d104000103");
    row("21 DEQ Q", Tag::Deq, 21, in(0), 4, none, { 11, 4, 4, 0, 0 }, "d104000004");
    row("22 DEQ frequency", Tag::Deq, 22, in(2), 0, none, { 11, 4, 0, 0, 2 }, "d104000200");
    row("23 DEQ type", Tag::Deq, 23, in(1), 1, none, { 11, 3, 1, 0, 1 }, "d103000101");
    row("24 DEQ bypass", Tag::Deq, 24, in(1), 1, none, { 11, 5, 1, 0, 1 }, "d105000101");
    row("25 DEQ mode", Tag::Deq, 25, in(1), 2, none, { 11, 1, 2, 0, 1 }, "d101000102");
    row("26 DEQ ratio", Tag::Deq, 26, in(1), 2, none, { 11, 6, 2, 0, 1 }, "d106000102");
    row("27 DEQ attack", Tag::Deq, 27, in(1), 2, none, { 11, 7, 2, 0, 1 }, "d107000102");
    row("28 DEQ release", Tag::Deq, 28, in(1), 2, none, { 11, 8, 2, 0, 1 }, "d108000102");
    // The chart and the page use different kinds for the same band; both must become kind 10, as
    // the encoder builds nothing for kind 12.
    row("12 GEQ band on the chart", Tag::EqGeq, 12, in(2), 7, none, { 10, 2, 7, 0, 2 }, "d002000207");
    row("13 GEQ band on the page", Tag::Geq, 13, in(2), 7, none, { 10, 2, 7, 0, 2 }, "d002000207");
    row("17 GEQ pass", Tag::EqGeq, 17, in(2), -1, none, { 10, 1, 0, 2 }, "d0010002");
    row("29 PEQ pass", Tag::EqPeqIn, 29, in(0), -1, none, { 30, 1, 0, 0 }, "04010000");
    row("30 PEQ band from the curve", Tag::EqPeqAux, 30, out(4), 9, none, { 30, 7, 9, 1, 4 }, "0407010409");
    row("31 PEQ gain", Tag::Peq, 31, out(4), 9, none, { 30, 7, 9, 1, 4 }, "0407010409");
    row("32 PEQ frequency", Tag::Peq, 32, in(1), 14, none, { 30, 7, 14, 0, 1 }, "040700010e");
    row("33 PEQ Q", Tag::Peq, 33, in(1), 0, none, { 30, 7, 0, 0, 1 }, "0407000100");
    row("34 PEQ type", Tag::Peq, 34, out(4), 9, none, { 30, 6, 9, 1, 4 }, "0406010409");
    row("39 high-pass frequency", Tag::EqPeqIn, 39, in(3), -1, none, { 30, 4, 0, 3 }, "04040003");
    row("40 low-pass frequency", Tag::EqPeqIn, 40, in(3), -1, none, { 30, 5, 0, 3 }, "04050003");
    row("41 high-pass type", Tag::EqPeqAux, 41, out(7), -1, none, { 30, 2, 1, 7 }, "04020107");
    row("42 low-pass type", Tag::EqPeqAux, 42, out(7), -1, none, { 30, 3, 1, 7 }, "04030107");
    // For the compressor and the gate the value is the sub number itself: 4 here is the attack, 5
    // below the gate's release.
    row("46 compressor", Tag::CompGate, 46, out(0), 4, none, { 46, 4, 1, 0 }, "05040100");
    row("48 noise gate", Tag::CompGate, 48, in(3), 5, none, { 48, 5, 0, 3 }, "06050003");
    row("55 generator type", Tag::Signal, 55, kGen, -1, none, { 54, 1, 0xFD, 0 }, "fd01");
    // Generator level and on/off have no command of their own; they travel as gain and mute with
    // target FD.
    row("56 generator level", Tag::Signal, 56, kGen, -1, none, { 2, 0xFD, 0 }, "01fd00");
    // One changed output sends the routing of all eight. ch holds the output and ch2 the
    // generator.
    row("57 generator routing", Tag::Signal, 57, out(3), -1, kGen, { 5, 7, 1, 3, 0xFD, 0 }, "f200e1f0f1f221");
    row("58 generator on/off", Tag::Signal, 58, kGen, -1, none, { 3, 0xFD, 0 }, "02fd00");
    row("59 generator frequency", Tag::Signal, 59, kGen, -1, none, { 54, 2, 0xFD, 0 }, "fd02");
    row("60 generator sweep time", Tag::Signal, 60, kGen, -1, none, { 54, 3, 0xFD, 0 }, "fd03");
    row("70 store preset", Tag::CallMode, 70, in(0), 4, none, { 70, 4 }, "da04");
    row("71 recall preset", Tag::LoadMode, 71, in(0), 1, none, { 62, 1 }, "f301");
    row("79 link groups", Tag::Link, 79, in(0), -1, none, { 5, 79 }, "f200e1f0f1f2f9");
    row("82 device id", Tag::Device, 82, in(0), -1, none, { 82, 0 }, "dc");
    // Here the value comes last, after the channel, unlike in the FIR rows of kind 5.
    row("83 FIR order", Tag::Fir, 83, out(0), 85, none, { 83, 1, 0, 85 }, "d4020100");
    row("83 FIR graph only", Tag::SendFir, 83, out(0), 90, none, { 83, 1, 0, 90 }, "d40100");
    // 212 is 0xD4, so the notice turns into a request, FF D4, for the coefficients of output 7.
    row("93 external FIR chosen", Tag::Fir, 93, out(6), 212, none, { 6, 212, 1, 6 }, "ffd40106");
    // A kind without a rule of its own is passed on with its channel as the parameters, so only
    // the type reaches this body: F5 01.
    row("72 any other kind", Tag::Device, 72, out(1), -1, none, { 72, 1, 1 }, "f501");
    // Even an empty body is sent in a frame. The empty prefix matches anything, so for this row
    // the comparison with the encoder decides.
    row("45 kind without a body", Tag::CompGate, 45, out(1), -1, none, { 45, 1, 1 }, "");
}

void tst_ControlCore::commandForEveryKind()
{
    const auto [tag, msg] = fetchNotice();
    QFETCH(Args, call);
    QFETCH(QByteArray, starts);

    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    // Called directly, so the frame is already recorded when the call returns and no waiting is
    // needed.
    core->onMessageHandle(tag, msg);

    QCOMPARE(rec.frames.size(), 1);
    QVERIFY(rec.frames.at(0).wellFormed);
    const QByteArray body = rec.frames.at(0).body;
    // The encoder is run again on the state after the call; the two bodies agree only if the core
    // picked the same call.
    QCOMPARE(body.toHex(), encoded(call).toHex());
    QVERIFY2(body.startsWith(starts), qPrintable(body.toHex()));
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(rec.changes.isEmpty());
}

void tst_ControlCore::tagsWithoutUiPassThrough_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("device result") << Tag::RecvData;
    QTest::newRow("EQ record") << Tag::RecvEqReset;
    QTest::newRow("link notice") << Tag::LinkGain;
    // The check of the tag is case sensitive, so a lower-case name counts as a device notice.
    QTest::newRow("lower case is no UI tag") << QStringLiteral("ui_gain");
    QTest::newRow("empty") << QString();
}

void tst_ControlCore::tagsWithoutUiPassThrough()
{
    QFETCH(QString, tag);
    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    const quint8 seq = AllData::frameSeq;
    MessageCtl msg = notice(KindGain, in(1), 17, out(3));
    // Filled so that a list dropped on the way would show.
    msg.chList = { in(2), out(5) };
    core->onMessageHandle(tag, msg);

    QVERIFY(rec.frames.isEmpty());
    // A notice passed on must not use up a sequence number, since nothing is sent.
    QCOMPARE(AllData::frameSeq.load(), seq);
    QCOMPARE(rec.changes.size(), 1);
    QCOMPARE(rec.changes.at(0).tag, tag);
    const MessageCtl &got = rec.changes.at(0).msg;
    QCOMPARE(got.kind, msg.kind);
    QCOMPARE(got.ch, msg.ch);
    QCOMPARE(got.value, msg.value);
    QCOMPARE(got.ch2, msg.ch2);
    QCOMPARE(got.chList, msg.chList);
}

// Inputs A and B and outputs 1 and 2 are linked; which road a notice takes
// shows in the body it sends.
void tst_ControlCore::pathChoice_data()
{
    addNoticeColumns();
    QTest::addColumn<Args>("call");

    const TypeNumCH none;
    // A change on a linked channel affects its partners too, so the core sends the module for all
    // inputs instead of one value: { 5, 2, 0, 0 } in place of { 2, 0, 0 }.
    QTest::newRow("linked gain: gain module") << Tag::Gain << 2 << in(0) << -1 << none << Args{ 5, 2, 0, 0 };
    QTest::newRow("linked delay: delay module") << Tag::Delay << 49 << out(1) << -1 << none << Args{ 5, 49, 1, 1 };
    QTest::newRow("generator routing of a linked output") << Tag::Signal << 57 << out(0) << -1 << kGen
                                                          << Args{ 5, 7, 1, 0, 0xFD, 0 };
    // Presets and the device id do not belong to a channel. Their notices still carry input A as
    // address, and its link must not turn them into a module send.
    QTest::newRow("recall while input A is linked") << Tag::LoadMode << 71 << in(0) << 1 << none << Args{ 62, 1 };
    QTest::newRow("store while input A is linked") << Tag::CallMode << 70 << in(0) << 3 << none << Args{ 70, 3 };
    QTest::newRow("device id while input A is linked") << Tag::Device << 82 << in(0) << -1 << none << Args{ 82, 0 };
    QTest::newRow("copy of a linked input") << Tag::Copy << 5 << in(1) << 0 << none << Args{ 5, 0, 0, 1 };
    QTest::newRow("link groups of a linked channel") << Tag::Link << 79 << in(1) << -1 << none << Args{ 5, 79 };
    QTest::newRow("link groups with no channel") << Tag::Link << 79 << kNone << -1 << none << Args{ 5, 79 };
    // A reset changes a whole equaliser block, so it goes out as a module even when the channel is
    // not linked.
    QTest::newRow("PEQ reset of an unlinked input") << Tag::EqPeqIn << 36 << in(2) << -1 << none
                                                    << Args{ 5, 30, 0, 2 };
    QTest::newRow("DEQ reset of an unlinked input") << Tag::EqDeq << 37 << in(3) << -1 << none
                                                    << Args{ 5, 11, 0, 3 };
    QTest::newRow("GEQ reset of an unlinked input") << Tag::EqGeq << 38 << in(2) << -1 << none
                                                    << Args{ 5, 10, 0, 2 };
    QTest::newRow("PEQ reset of an unlinked output") << Tag::EqPeqAux << 36 << out(5) << -1 << none
                                                     << Args{ 5, 30, 1, 5 };
    QTest::newRow("PEQ reset through a copy tag") << Tag::Copy << 36 << in(0) << -1 << none << Args{ 5, 30, 0, 0 };
    QTest::newRow("gain of an unlinked input") << Tag::Gain << 2 << in(2) << -1 << none << Args{ 2, 0, 2 };
    // (0, 4) would be row 4, output 1, which is linked: the pair names no input.
    QTest::newRow("input index past the inputs") << Tag::Gain << 2 << in(4) << -1 << none << Args{ 2, 0, 4 };
    // The address has to be checked before the link lookup: row 4 + 9 lies past the outputs.
    QTest::newRow("output index past the outputs") << Tag::Gain << 2 << out(9) << -1 << none << Args{ 2, 1, 9 };
    QTest::newRow("generator target is never linked") << Tag::Signal << 56 << kGen << -1 << none
                                                      << Args{ 2, 0xFD, 0 };
    QTest::newRow("no channel is never linked") << Tag::Gain << 3 << kNone << -1 << none << Args{ 3, 0xFF, 0 };
}

void tst_ControlCore::pathChoice()
{
    const auto [tag, msg] = fetchNotice();
    QFETCH(Args, call);

    // Rows 0 and 1 are inputs A and B, rows 4 and 5 outputs 1 and 2. Setting this up inside the
    // test keeps the link state apart from init(), which clears it.
    QVERIFY(AllData::linkChannel(1, 0));
    QVERIFY(AllData::linkChannel(5, 4));
    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    core->onMessageHandle(tag, msg);

    QCOMPARE(rec.frames.size(), 1);
    QCOMPARE(rec.frames.at(0).body.toHex(), encoded(call).toHex());
}

void tst_ControlCore::framesGoToTheConnectedDevice()
{
    auto core = makeLocalCore();
    CoreRecorder rec(core.get());

    // No device: the frame still goes out, with an empty address, and uses
    // up a sequence number.
    AllData::frameSeq = 200;
    // Starting from 200, the first frame carries 201 and the second 1: the number wraps to 1 there
    // and does not pass through 0.
    core->onMessageHandle(Tag::Gain, notice(KindGain, in(0)));
    core->onMessageHandle(Tag::Gain, notice(KindMute, in(0)));
    QCOMPARE(rec.frames.size(), 2);
    QVERIFY(rec.frames.at(0).to.isEmpty());
    QCOMPARE(quint8(rec.frames.at(0).frame.at(3)), quint8(201));
    QCOMPARE(quint8(rec.frames.at(1).frame.at(3)), quint8(1));
    // The expected acknowledgement ends in the sequence number of its own frame, here 01 after the
    // wrap.
    QCOMPARE(rec.frames.at(1).ack, QByteArray::fromHex("FD32E201"));

    const SendType link{ ConnectionKind::Serial, QStringLiteral("COM3") };
    {
        RecordsLock lock;
        AllData::deviceLink = link;
    }
    core->onMessageHandle(Tag::Delay, notice(KindDelay, out(2)));
    QCOMPARE(rec.frames.size(), 3);
    // The core was created before the link was set, so the address has to be read when a frame is
    // sent, not stored at creation.
    QCOMPARE(rec.frames.at(2).to, link);
}

void tst_ControlCore::notifyResultLeavesAsDataChange()
{
    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    // The plain numbers are kind, type, num and value: 0 and 3 become the address of input D.
    core->notifyResult(Tag::RecvEqReset, KindEqReceived, 0, 3, -1);
    QCOMPARE(rec.changes.size(), 1);
    const MessageCtl &msg = rec.changes.at(0).msg;
    QCOMPARE(msg.kind, quint16(KindEqReceived));
    QCOMPARE(msg.ch, in(3));
    QCOMPARE(msg.value, -1);
    // The second address and the list are not parameters of this call, so they must arrive with
    // their default contents.
    QCOMPARE(msg.ch2, in(0));
    QVERIFY(msg.chList.isEmpty());
    QVERIFY(rec.frames.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ControlCore)
#include "tst_controlcore.moc"
