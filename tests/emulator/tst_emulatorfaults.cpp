// The emulator's fault options: dropped frames, a device that never answers,
// noise between the frames it sends, coefficient answers held back.

#include "consoleclient.h"
#include "deviceemulator.h"
#include "loopback.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(DeviceEmulator::AnswerMode)

namespace {

const QHostAddress kDevice(Loopback::EmulatorFaults);
// Long enough for a loopback answer many times over.
constexpr int kNoAnswerMs = 300;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray gainOfInputA(int value)
{
    return hex("010000") + char(value);
}

} // namespace

class tst_EmulatorFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dropEveryNth();
    void dropOnce();
    void silentAppliesButNeverAnswers();
    void garbageBetweenFrames_data();
    void garbageBetweenFrames();
    void coefficientAnswersHeldUntilReleased();
};

void tst_EmulatorFaults::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_EmulatorFaults::dropEveryNth()
{
    DeviceEmulator emu;
    QVERIFY(emu.startUdp(kDevice));
    emu.setDropEvery(3);
    UdpConsole console(kDevice);

    // Frames 3 and 6 are neither answered nor applied.
    quint8 lastSeq = 0;
    for (int i = 1; i <= 6; ++i) {
        lastSeq = console.send(gainOfInputA(i));
        const bool dropped = i % 3 == 0;
        QCOMPARE(console.waitForReply(lastSeq, nullptr, dropped ? kNoAnswerMs : 2000), !dropped);
        QCOMPARE(emu.model().channelTable[0].gain, quint8(dropped ? i - 1 : i));
    }
    // The console's resend of the sixth frame is the seventh received: taken.
    console.resend(lastSeq, gainOfInputA(6));
    QVERIFY(console.waitForReply(lastSeq));
    QCOMPARE(emu.model().channelTable[0].gain, quint8(6));

    QCOMPARE(emu.framesReceived(), 7);
    QCOMPARE(emu.receivedBodies().size(), 7);
    QCOMPARE(emu.log().filter(QStringLiteral(" dropped")).size(), 2);
}

// Only the first frame that starts as chosen is dropped; others before it
// and its resend are taken.
void tst_EmulatorFaults::dropOnce()
{
    DeviceEmulator emu;
    QVERIFY(emu.startUdp(kDevice));
    emu.setDropOnce(hex("FFF200"));
    UdpConsole console(kDevice);

    QVERIFY(console.waitForReply(console.send(gainOfInputA(5))));
    const quint8 seq = console.send(hex("FFF200"));
    QVERIFY(!console.waitForReply(seq, nullptr, kNoAnswerMs));
    console.resend(seq, hex("FFF200"));
    QByteArray answer;
    QVERIFY(console.waitForReply(seq, &answer));
    QVERIFY(answer.startsWith(hex("F200")));
    QVERIFY(console.waitForReply(console.send(gainOfInputA(6))));
    QCOMPARE(emu.model().channelTable[0].gain, quint8(6));
    QCOMPARE(emu.framesReceived(), 4);
    QCOMPARE(emu.log().filter(QStringLiteral(" dropped")).size(), 1);

    // Cancelled before a match, nothing is dropped.
    emu.setDropOnce(gainOfInputA(7));
    emu.setDropOnce(QByteArray());
    QVERIFY(console.waitForReply(console.send(gainOfInputA(7))));
    QCOMPARE(emu.log().filter(QStringLiteral(" dropped")).size(), 1);
}

void tst_EmulatorFaults::silentAppliesButNeverAnswers()
{
    DeviceEmulator emu;
    QVERIFY(emu.startUdp(kDevice));
    emu.setAnswerMode(DeviceEmulator::AnswerMode::InDeviceFrame);
    emu.setSilent(true);
    UdpConsole console(kDevice);

    QVERIFY(!console.waitForReply(console.send(hex("FFF7")), nullptr, kNoAnswerMs));
    QVERIFY(!console.waitForReply(console.send(gainOfInputA(33)), nullptr, kNoAnswerMs));
    QVERIFY(console.deviceMessages().isEmpty());
    QVERIFY(console.raw().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(emu.framesReceived(), 2, 2000);
    QCOMPARE(emu.model().channelTable[0].gain, quint8(33));
    QVERIFY(!emu.sendStatus(0x7E));
    QVERIFY(emu.log().filter(QStringLiteral("send")).isEmpty());

    emu.setSilent(false);
    QCOMPARE(console.request(hex("FFF7")), hex("F7D448"));
}

void tst_EmulatorFaults::garbageBetweenFrames_data()
{
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::newRow("in reply") << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("in device frame") << DeviceEmulator::AnswerMode::InDeviceFrame;
}

void tst_EmulatorFaults::garbageBetweenFrames()
{
    QFETCH(DeviceEmulator::AnswerMode, mode);
    DeviceEmulator emu;
    QVERIFY(emu.startUdp(kDevice));
    emu.setAnswerMode(mode);
    emu.setGarbage(true);
    UdpConsole console(kDevice);

    QCOMPARE(console.request(hex("FFF7")), hex("F7D448"));
    QByteArray state = console.request(hex("FFF200"), 3000);
    QVERIFY(state.startsWith(hex("F200")));
    QVERIFY(emu.sendStatus(0x7F));
    QCOMPARE(console.waitForDeviceMessage(), hex("F1007F"));

    // The noise came first, and the frames behind it were still found.
    QVERIFY(!console.raw().startsWith(hex("FD32E2")));
    QVERIFY(!console.raw().startsWith(hex("AD2156")));
    DeviceState scratch;
    state.remove(0, 2);
    AllData::applyRecords(state, scratch);
    QCOMPARE(fullStateDifference(scratch, emu.model()), QString());
    // The device's own frames were acknowledged through the noise as well.
    const int deviceFrames = mode == DeviceEmulator::AnswerMode::InDeviceFrame ? 3 : 1;
    QCOMPARE(console.acknowledgementsSent(), deviceFrames);
    QTRY_COMPARE_WITH_TIMEOUT(emu.acknowledgements(), deviceFrames, 2000);
}

void tst_EmulatorFaults::coefficientAnswersHeldUntilReleased()
{
    DeviceEmulator emu;
    QVERIFY(emu.startUdp(kDevice));
    emu.editModel([](DeviceState &s) {
        ChannelData &d = s.channelTable[Channel::FirstOutput + 2];
        d.fir.type = FirExternal;
        d.firCoefCount = 257;
        std::fill(d.firCoefs, d.firCoefs + 257, 1.0f);
    });
    emu.setHoldFirAnswers(true);
    UdpConsole console(kDevice);

    // The request gets its bare reply; other requests are answered as ever.
    QByteArray payload("not empty");
    QVERIFY(console.waitForReply(console.send(hex("FFD40102")), &payload));
    QVERIFY(payload.isEmpty());
    QCOMPARE(console.request(hex("FFF7")), hex("F7D448"));
    // The set the answer was built from changes before it is let go.
    emu.editModel([](DeviceState &s) { s.channelTable[Channel::FirstOutput + 2].firCoefs[0] = 0.5f; });
    console.drain(kNoAnswerMs);
    QVERIFY(console.deviceMessages().isEmpty());
    QCOMPARE(emu.heldFirAnswers(), 1);

    QCOMPARE(emu.releaseFirAnswers(), 1);
    const QByteArray answer = console.waitForDeviceMessage();
    QCOMPARE(answer.left(6), hex("F2D401020101"));
    QCOMPARE(answer.size(), 6 + 4 * 257);
    QCOMPARE(answer.mid(6, 4), hex("3F800000"));
    QCOMPARE(emu.heldFirAnswers(), 0);
    QCOMPARE(emu.releaseFirAnswers(), 0);
}

QTEST_GUILESS_MAIN(tst_EmulatorFaults)
#include "tst_emulatorfaults.moc"
