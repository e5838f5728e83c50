#include "communicationexecute.h"
#include "consolefixture.h"
#include "loggedlines.h"
#include "loopback.h"
#include "openfiles.h"

#include "messagekinds.h"
#include "carriedstate.h"
#include "statefixtures.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QThread>

// The console against the emulator over a pseudo-terminal listed as its one
// serial port: it connects there before it would try UDP, talks over it and
// disconnects. The device address has nobody listening until a device
// answers there too. The pseudo-terminal goes away as a pulled adapter does.
class tst_SerialEndToEnd : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connectsOverTheSerialPort();
    void pageNoticeReachesTheDevice();
    void disconnect();
    void deviceGoesAwayWhileConnected();
    void deviceGoesAwayWhileConnecting();
    void silentPortIsLetGo();
    void portOpenedAfterTheWatchdogMovedOn();
    void answerAfterTheWatchdogMovedOn();
    void portBeforeItPulled_data();
    void portBeforeItPulled();

private:
    // Each case below starts from the console disconnected, a new
    // pseudo-terminal as the one serial port it lists, a device behind it
    // that answers (or not), and whether one answers over UDP.
    void setUpLines(bool serialAnswers, bool udpAnswers);
    // Ends the candidate's time at once instead of after 12 s, once: the
    // watchdog's period is back to 12 s after that tick.
    bool watchdogTicksOnce();
    // How often the serial port was open in this process when it ticked.
    int timesOpenAtTick = 0;

    std::unique_ptr<DeviceEmulator> emulator;
    // Answers over UDP at the console's device address.
    std::unique_ptr<DeviceEmulator> udpDevice;
    QString port;
};

void tst_SerialEndToEnd::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    emulator->setVariant('F');
    port = emulator->startPty();
    QVERIFY(!port.isEmpty());
    startConsole(Loopback::SerialEndToEnd, QStringList{port});
}

void tst_SerialEndToEnd::cleanupTestCase()
{
    emulator->stop();
    if (udpDevice)
        udpDevice->stop();
}

void tst_SerialEndToEnd::setUpLines(bool serialAnswers, bool udpAnswers)
{
    // An attempt under way ends first.
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 15000);
    if (!AllData::currentLink().isEmpty())
        clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    boxes.clear();

    emulator->closePty();
    port = emulator->startPty();
    QVERIFY(!port.isEmpty());
    const QString listed = port;
    SerialPortList::setProvider([listed] { return QStringList{listed}; });
    emulator->setSilent(!serialAnswers);

    if (udpAnswers && !udpDevice) {
        udpDevice = std::make_unique<DeviceEmulator>();
        udpDevice->setVariant('F');
        QVERIFY(udpDevice->startUdp(QHostAddress(Loopback::SerialEndToEnd)));
    }
    if (udpDevice)
        udpDevice->setSilent(!udpAnswers);
}

void tst_SerialEndToEnd::connectsOverTheSerialPort()
{
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, port}));
    // The header names the line in use, not the address of the settings.
    QCOMPARE(child<QLabel>("label_Ip")->text(), port);
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
    // Three inputs and six outputs.
    QVERIFY(child<QWidget>("ToolBtn_In4")->isHidden());
    QVERIFY(child<QWidget>("ToolBtn_Out8")->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 3000);
    // The identify request was the first thing the device heard.
    QCOMPARE(commands(*emulator).first(), QByteArray::fromHex("FFF7"));
}

void tst_SerialEndToEnd::pageNoticeReachesTheDevice()
{
    {
        RecordsLock lock;
        AllData::channelTable[Channel::FirstOutput].mute = 127;
    }
    MessageCtl mute;
    mute.kind = KindMute;
    mute.ch = TypeNumCH(TypeNumCH::Output, 0);
    window->onMessageHandle(Tag::Gain, mute);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[Channel::FirstOutput].mute, quint8(127), 3000);
}

void tst_SerialEndToEnd::disconnect()
{
    clickConnect();
    QVERIFY(AllData::currentLink().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(commands(*emulator).last(), QByteArray::fromHex("F000"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备断开"));
    QCOMPARE(child<QLabel>("label_Ip")->text(), Loopback::SerialEndToEnd);
}

// The device goes away while connected: the failure comes at once, not after
// the heartbeat's timeouts, the port is let go, and a line or two reaches the
// terminal. Plugged in again, Connect works.
void tst_SerialEndToEnd::deviceGoesAwayWhileConnected()
{
    setUpLines(true, false);
    const SendType line{ConnectionKind::Serial, port};
    LoggedLines logged;
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), line);
    // Opening the port is no error.
    QCOMPARE(logged.containing(QStringLiteral("serial")), QStringList());
    boxes.clear();

    QElapsedTimer clock;
    clock.start();
    emulator->closePty();
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{QStringLiteral("网络异常，请检查相应的接口 !")}, 5000);
    // The heartbeat alone would take five transmissions of 500 ms.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(AllData::currentLink().isEmpty());
    QVERIFY(window->isEnabled());
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备断开"));
    QCOMPARE(timesOpen(line.addr), 0);
    QTest::qWait(300);
    QVERIFY2(logged.containing(QStringLiteral("serial")).size() <= 2, qPrintable(logged.lines().join('\n')));

    port = emulator->startPty();
    QVERIFY(!port.isEmpty());
    const QString listed = port;
    SerialPortList::setProvider([listed] { return QStringList{listed}; });
    boxes.clear();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, port}));
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
}

// The device on the port goes away before it answered: the address is asked
// over UDP at once, not after the port's request has timed out.
void tst_SerialEndToEnd::deviceGoesAwayWhileConnecting()
{
    setUpLines(false, true);
    const int heard = emulator->framesReceived();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(emulator->framesReceived() > heard, 3000);

    QElapsedTimer clock;
    clock.start();
    emulator->closePty();
    QTRY_VERIFY_WITH_TIMEOUT(commands(*udpDevice).contains(QByteArray::fromHex("FFF7")), 3000);
    // The port's request would be resent for 2500 ms.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, Loopback::SerialEndToEnd}));
}

// A port that never answered is closed once the device answers over UDP: no
// other program could open it for as long as the console talks over UDP.
void tst_SerialEndToEnd::silentPortIsLetGo()
{
    setUpLines(false, true);
    const int heard = emulator->framesReceived();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(emulator->framesReceived() > heard, 3000);
    // The emulator holds the line open too, as the device end.
    QCOMPARE(timesOpen(port), 2);
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 10000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, Loopback::SerialEndToEnd}));
    QCOMPARE(timesOpen(port), 1);
}

bool tst_SerialEndToEnd::watchdogTicksOnce()
{
    auto *watchdog = child<QTimer>("connectWatchdog");
    bool ticked = false;
    const QMetaObject::Connection once = connect(watchdog, &QTimer::timeout, this, [&] {
        ticked = true;
        timesOpenAtTick = timesOpen(port);
        watchdog->start(12000);
    });
    watchdog->start(50);
    const bool done = QTest::qWaitFor([&] { return ticked; }, 3000);
    QObject::disconnect(once);
    return done;
}

// The port's open is slow (the worker is busy meanwhile) and the watchdog
// moves on to UDP, where nobody answers: the port is asked once it has
// opened, and the device there connects.
void tst_SerialEndToEnd::portOpenedAfterTheWatchdogMovedOn()
{
    setUpLines(true, false);
    QMetaObject::invokeMethod(CommunicationExecute::getInstance(), [] { QThread::msleep(600); });
    clickConnect();
    QVERIFY(watchdogTicksOnce());
    // The tick came while the port was still opening.
    QCOMPARE(timesOpenAtTick, 1);
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 8000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, port}));
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
}

// A device still starting when Connect was clicked: it answers the port's
// request only after the watchdog moved on to UDP. UDP's request, queued
// behind, times out later; the connection completes on the port.
void tst_SerialEndToEnd::answerAfterTheWatchdogMovedOn()
{
    setUpLines(false, false);
    const int heard = emulator->framesReceived();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(emulator->framesReceived() > heard, 3000);
    QVERIFY(watchdogTicksOnce());
    emulator->setSilent(false);
    // UDP's request times out 2.5 s after it went out.
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 8000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, port}));
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 3000);
}

void tst_SerialEndToEnd::portBeforeItPulled_data()
{
    // When the first port's adapter is pulled: "opened" once the console
    // opened it, "asked" once its device heard the request; then a wait.
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("while it opens") << QString() << 0;
    QTest::newRow("right after its open") << "opened" << 0;
    QTest::newRow("right after its request") << "asked" << 0;
    QTest::newRow("between its resends") << "asked" << 700;
    // More rounds at random moments with PULL_ROUNDS=n.
    const int rounds = qEnvironmentVariableIsSet("PULL_ROUNDS") ? qEnvironmentVariableIntValue("PULL_ROUNDS") : 3;
    const QStringList anchors{QString(), QStringLiteral("opened"), QStringLiteral("asked")};
    for (int i = 0; i < rounds; ++i) {
        const QString after = anchors.at(QRandomGenerator::global()->bounded(int(anchors.size())));
        const int waitMs = QRandomGenerator::global()->bounded(40);
        QTest::addRow("random %d: %d ms after %s", i, waitMs, after.isEmpty() ? "the click" : qPrintable(after))
            << after << waitMs;
    }
}

// A silent device on the first port listed goes away at some moment of the
// attempt, a working one is on the second: the console connects there every
// time, and nothing meant for the first port reaches the second.
void tst_SerialEndToEnd::portBeforeItPulled()
{
    QFETCH(QString, after);
    QFETCH(int, waitMs);
    setUpLines(true, false);
    DeviceEmulator first;
    const QString firstPort = first.startPty();
    QVERIFY(!firstPort.isEmpty());
    first.setSilent(true);
    const QString second = port;
    SerialPortList::setProvider([firstPort, second] { return QStringList{firstPort, second}; });
    const QByteArray identify = QByteArray::fromHex("FFF7");
    const int asked = commands(*emulator).count(identify);

    clickConnect();
    if (after == QLatin1String("opened"))
        QVERIFY(QTest::qWaitFor([&] { return timesOpen(firstPort) == 2; }, 3000));
    else if (after == QLatin1String("asked"))
        QTRY_VERIFY_WITH_TIMEOUT(first.framesReceived() > 0, 3000);
    QTest::qWait(waitMs);
    first.closePty();

    QTRY_VERIFY_WITH_TIMEOUT(connectedLook() || !boxes.isEmpty(), 8000);
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, second}));
    // The device on the second port heard one identify request: its own.
    QCOMPARE(commands(*emulator).count(identify), asked + 1);
}

QTEST_MAIN(tst_SerialEndToEnd)
#include "tst_serialendtoend.moc"
