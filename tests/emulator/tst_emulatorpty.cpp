// The emulator on a pseudo-terminal, opened by QSerialPort as the console
// opens a serial port.

#include "consoleclient.h"
#include "deviceemulator.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

// Lets the enum be a test data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(DeviceEmulator::AnswerMode)

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

} // namespace

// All tests share one emulator and its pseudo-terminal, so mode, variant, model and counters carry
// over from test to test. A test that depends on the mode or variant sets it first, and counters
// are compared with a value read beforehand.
class tst_EmulatorPty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void requestsAndCommands_data();
    void requestsAndCommands();
    void deviceFramesAreAcknowledged();
    void reopenedPortStillServed();

private:
    // Owned here: made in initTestCase and deleted in cleanupTestCase.
    DeviceEmulator *m_emu = nullptr;
    QString m_path;
};

void tst_EmulatorPty::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
    m_emu = new DeviceEmulator;
    m_path = m_emu->startPty();
    // An empty path means failure; the emulator's log is then printed as the reason.
    QVERIFY2(!m_path.isEmpty(), qPrintable(m_emu->log().join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo::exists(m_path));
    QCOMPARE(m_emu->ptyPath(), m_path);
    // One pseudo-terminal per emulator.
    QVERIFY(m_emu->startPty().isEmpty());
}

void tst_EmulatorPty::cleanupTestCase()
{
    delete m_emu;
}

void tst_EmulatorPty::requestsAndCommands_data()
{
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::newRow("in reply") << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("in device frame") << DeviceEmulator::AnswerMode::InDeviceFrame;
}

void tst_EmulatorPty::requestsAndCommands()
{
    QFETCH(DeviceEmulator::AnswerMode, mode);
    m_emu->setAnswerMode(mode);
    m_emu->setVariant('F');
    SerialConsole console(m_path);
    QVERIFY2(console.isOpen(), qPrintable(console.errorString()));

    QCOMPARE(console.request(hex("FFF7")), hex("F7D446"));

    // fromHex skips the spaces. The second byte picks the outputs and the third counts from 0, so
    // 01 02 lands on FirstOutput + 2, and 3C is the gain.
    QVERIFY(console.waitForReply(console.send(hex("01 01 02 3C"))));
    QCOMPARE(m_emu->model().channelTable[Channel::FirstOutput + 2].gain, quint8(0x3C));

    // The full state is the largest frame; it crosses the line whole.
    QByteArray state = console.request(hex("FFF200"), 3000);
    QVERIFY(state.startsWith(hex("F200")));
    DeviceState scratch;
    // The two leading bytes F2 00 are not part of the records and must go before applyRecords
    // reads them.
    state.remove(0, 2);
    AllData::applyRecords(state, scratch);
    QCOMPARE(fullStateDifference(scratch, m_emu->model()), QString());
}

void tst_EmulatorPty::deviceFramesAreAcknowledged()
{
    SerialConsole console(m_path);
    QVERIFY(console.isOpen());
    // An answered exchange shows that the line works both ways before the device speaks unasked.
    QVERIFY(console.waitForReply(console.send(hex("FA"))));
    // Earlier rows with answers in device frames have already raised this counter, so only the
    // growth is checked: one for the status and one for the level report.
    const int before = m_emu->acknowledgements();
    QVERIFY(m_emu->sendStatus(0x7E));
    QVERIFY(m_emu->sendLevelReport());
    QCOMPARE(console.waitForDeviceMessage(), hex("F1007E"));
    QVERIFY(console.waitForDeviceMessage().startsWith(hex("F2F5")));
    // Acknowledgements come back through the event loop after the messages were read, so the count
    // is polled.
    QTRY_COMPARE_WITH_TIMEOUT(m_emu->acknowledgements(), before + 2, 2000);
}

void tst_EmulatorPty::reopenedPortStillServed()
{
    m_emu->setAnswerMode(DeviceEmulator::AnswerMode::InReply);
    // The earlier rows left the variant at F; H makes the identity end in 0x48.
    m_emu->setVariant('H');
    {
        // The inner scope closes the port before the next status is sent.
        SerialConsole first(m_path);
        QVERIFY(first.isOpen());
        QCOMPARE(first.request(hex("FFF7")), hex("F7D448"));
    }
    // With nobody on the line the device keeps running; the next console is served.
    QVERIFY(m_emu->sendStatus(0x7F));
    // The status sent meanwhile must not be mistaken for the answer to this console's request.
    SerialConsole second(m_path);
    QVERIFY(second.isOpen());
    QCOMPARE(second.request(hex("FFF7")), hex("F7D448"));
}

QTEST_GUILESS_MAIN(tst_EmulatorPty)
#include "tst_emulatorpty.moc"
