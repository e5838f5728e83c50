#include "alldata.h"
#include "connectionmanager.h"
#include "loopback.h"
#include "serialportlist.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kIp = Loopback::ConnectionManager;
const SendType kUdp{ ConnectionKind::Udp, kIp };

SendType port(const QString &name) { return SendType{ ConnectionKind::Serial, name }; }

// "udp" for the device address, else a serial port's name.
SendType line(const QString &name) { return name == QLatin1String("udp") ? kUdp : port(name); }

} // namespace

// The connect sequence without a window: candidates in turn, the watchdog,
// giving up, disconnecting, and what the device may still do afterwards.
class tst_ConnectionManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void candidatesInTurn();
    void lateTimeoutOfACandidateLeftBehind();
    void sessionFollowsTheConnection();
    void statusAfterDisconnectStartsNoWatchdog_data();
    void statusAfterDisconnectStartsNoWatchdog();
    void identityEndsTheAttempt();
    void silentDeviceAfterItsStateEndsInTheFailure();
    void disconnect();
    void connectRightAfterGivingUp();
    void lineLost_data();
    void lineLost();
    void silentPortIsLetGo_data();
    void silentPortIsLetGo();
    void reportSequences_data();
    void reportSequences();

private:
    // The requests since the last take, as "open ttyV0", "identify <address>",
    // "disconnect ...", "close", "gave up", "started", "disconnected".
    QStringList take();
    void identified(const SendType &link);

    QStringList ports;
    std::unique_ptr<ConnectionManager> manager;
    QStringList events;
};

void tst_ConnectionManager::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_ConnectionManager::init()
{
    AllData::resetToStartValues();
    AllData::deviceIp = kIp;
    ports.clear();
    events.clear();
    SerialPortList::setProvider([this] { return ports; });
    manager = std::make_unique<ConnectionManager>();
    manager->timings.watchdogMs = 150;
    manager->timings.closeDelayMs = 20;
    ConnectionManager *m = manager.get();
    connect(m, &ConnectionManager::openSerial, this, [this](QString p, int rate) {
        events << QStringLiteral("open %1 %2").arg(p).arg(rate);
    });
    connect(m, &ConnectionManager::identify, this, [this](SendType to) { events << "identify " + to.addr; });
    connect(m, &ConnectionManager::announceDisconnect, this,
            [this](SendType link) { events << "disconnect " + link.addr; });
    connect(m, &ConnectionManager::closeLink, this, [this] { events << QStringLiteral("close"); });
    connect(m, &ConnectionManager::closeSerial, this, [this] { events << QStringLiteral("close serial"); });
    connect(m, &ConnectionManager::gaveUp, this, [this] { events << QStringLiteral("gave up"); });
    connect(m, &ConnectionManager::attemptStarted, this, [this] { events << QStringLiteral("started"); });
    connect(m, &ConnectionManager::disconnected, this, [this] { events << QStringLiteral("disconnected"); });
}

void tst_ConnectionManager::cleanup()
{
    manager.reset();
    SerialPortList::setProvider({});
}

QStringList tst_ConnectionManager::take()
{
    QStringList taken;
    taken.swap(events);
    return taken;
}

// What the protocol core does on an accepted identity.
void tst_ConnectionManager::identified(const SendType &link)
{
    {
        RecordsLock lock;
        AllData::deviceLink = link;
    }
    manager->onIdentified(link);
}

void tst_ConnectionManager::candidatesInTurn()
{
    ports = QStringList{ QStringLiteral("ttyV0"), QStringLiteral("ttyV1") };
    manager->toggle();
    QCOMPARE(take(), (QStringList{ "started", "open ttyV0 115200" }));
    QCOMPARE(manager->state(), ConnectionManager::State::Connecting);
    QVERIFY(manager->watchdog()->isActive());

    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_ERROR"));
    QCOMPARE(take(), QStringList{ "open ttyV1 115200" });
    manager->onDeviceStatus(port("ttyV1"), QStringLiteral("INIT_DONE"));
    QCOMPARE(take(), QStringList{ "identify ttyV1" });
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), QStringList{ "identify " + kIp });
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), QStringList{ "gave up" });
    QCOMPARE(manager->state(), ConnectionManager::State::Disconnected);
    QTRY_COMPARE_WITH_TIMEOUT(events, QStringList{ "close" }, 2000);
}

// The watchdog moved on while the last port's request was still being resent;
// that request's timeout comes later and empties the worker's queue, the next
// candidate's request with it. The candidate tried now is asked again, not
// skipped.
void tst_ConnectionManager::lateTimeoutOfACandidateLeftBehind()
{
    auto timeoutOf = [](const SendType &to) {
        SendMesStr msg;
        msg.type = to.type;
        msg.addr = to.addr;
        return msg;
    };
    ports = QStringList{ QStringLiteral("ttyV0"), QStringLiteral("ttyV1") };
    manager->toggle();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_DONE"));
    QCOMPARE(take(), (QStringList{ "started", "open ttyV0 115200", "identify ttyV0" }));

    // The next port is still opening: its request goes out when it has.
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), QStringList{ "open ttyV1 115200" });
    manager->onWriteTimeout(timeoutOf(port("ttyV0")));
    QVERIFY(take().isEmpty());
    manager->onDeviceStatus(port("ttyV1"), QStringLiteral("INIT_DONE"));
    QCOMPARE(take(), QStringList{ "identify ttyV1" });

    // The UDP address was asked when ttyV1's request timed out late.
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), QStringList{ "identify " + kIp });
    manager->onWriteTimeout(timeoutOf(port("ttyV1")));
    QCOMPARE(take(), QStringList{ "identify " + kIp });
    QCOMPARE(manager->state(), ConnectionManager::State::Connecting);

    // Its own timeout ends the attempt: nothing is left to try.
    manager->onWriteTimeout(timeoutOf(SendType{ ConnectionKind::Udp, kIp }));
    QCOMPARE(take(), QStringList{ "gave up" });
}

void tst_ConnectionManager::sessionFollowsTheConnection()
{
    QVERIFY(!AllData::sessionOpen);
    manager->toggle();
    QVERIFY(AllData::sessionOpen);
    manager->onWriteTimeout(SendMesStr{});   // the UDP candidate went unanswered
    QCOMPARE(manager->state(), ConnectionManager::State::Disconnected);
    QVERIFY(!AllData::sessionOpen);

    manager->toggle();
    identified(kUdp);
    manager->toggle();
    QVERIFY(!AllData::sessionOpen);
    QVERIFY(AllData::currentLink().isEmpty());
}

void tst_ConnectionManager::statusAfterDisconnectStartsNoWatchdog_data()
{
    QTest::addColumn<bool>("userDisconnect");
    QTest::newRow("after a disconnect") << true;
    QTest::newRow("after giving up") << false;
}

// The device's status message F1 00 7E, or one already queued, after the
// attempt has ended: no watchdog runs and no failure follows.
void tst_ConnectionManager::statusAfterDisconnectStartsNoWatchdog()
{
    QFETCH(bool, userDisconnect);
    manager->toggle();
    if (userDisconnect) {
        identified(kUdp);
        manager->onDetectionTimer(false, 0);
        manager->toggle();
    } else {
        manager->onWriteTimeout(SendMesStr{});
    }
    take();

    manager->onDetectionTimer(true, 30);
    QVERIFY(!manager->watchdog()->isActive());
    QTest::qWait(100);
    QVERIFY(!take().contains(QStringLiteral("gave up")));
    QCOMPARE(manager->state(), ConnectionManager::State::Disconnected);
}

// Once a device has identified itself the attempt is over: a port opening
// later is not asked, and no other candidate is tried.
void tst_ConnectionManager::identityEndsTheAttempt()
{
    ports = QStringList{ QStringLiteral("ttyV0"), QStringLiteral("ttyV1") };
    manager->toggle();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_DONE"));
    take();
    identified(port("ttyV0"));
    QCOMPARE(manager->state(), ConnectionManager::State::Identified);

    manager->onDeviceStatus(port("ttyV1"), QStringLiteral("INIT_DONE"));
    QVERIFY(take().isEmpty());
    manager->onDetectionTimer(false, 0);
    QCOMPARE(manager->state(), ConnectionManager::State::Connected);
    QVERIFY(!manager->watchdog()->isActive());
}

// The device that answered goes silent: the failure is reported and the
// link cleared; the second port and the UDP address are never tried.
void tst_ConnectionManager::silentDeviceAfterItsStateEndsInTheFailure()
{
    ports = QStringList{ QStringLiteral("ttyV0"), QStringLiteral("ttyV1") };
    manager->toggle();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_DONE"));
    identified(port("ttyV0"));
    manager->onDetectionTimer(false, 0);
    for (ChannelData &d : AllData::channelTable)
        d.level = 200;
    take();

    // A frame got no reply after its five transmissions.
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), QStringList{ "gave up" });
    QVERIFY(AllData::currentLink().isEmpty());
    QVERIFY(!AllData::sessionOpen);
    // No meter holds the last signal of the device that is gone.
    for (const ChannelData &d : AllData::channelTable)
        QCOMPARE(d.level, 0);

    // The same when the device restarted the watchdog and then said nothing.
    manager->toggle();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_DONE"));
    identified(port("ttyV0"));
    take();
    manager->onDetectionTimer(true, 30);
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("gave up")), 2000);
    QVERIFY(!events.contains(QStringLiteral("open ttyV1 115200")));
}

void tst_ConnectionManager::disconnect()
{
    manager->toggle();
    identified(kUdp);
    manager->onDetectionTimer(false, 0);
    for (ChannelData &d : AllData::channelTable)
        d.level = 200;
    // A channel copy whose notice has not reached the core yet.
    AllData::channelTable[Channel::FirstOutput].gain = 50;
    QVERIFY(AllData::copyChannel(Channel::FirstOutput, Channel::FirstOutput + 1));
    take();
    QSignalSpy closed(manager.get(), &ConnectionManager::closedAfterDisconnect);

    manager->toggle();
    QCOMPARE(take(), (QStringList{ "disconnect " + kIp, "disconnected" }));
    for (const ChannelData &d : AllData::channelTable)
        QCOMPARE(d.level, 0);
    // It goes to no device now: records loaded later do not take it again.
    AllData::channelTable[Channel::FirstOutput + 1].gain = 7;
    AllData::reapplyUnsentCopies();
    QCOMPARE(int(AllData::channelTable[Channel::FirstOutput + 1].gain), 7);
    QVERIFY(AllData::currentLink().isEmpty());
    // The notice leaves before the link closes.
    QCOMPARE(closed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 2000);
    QCOMPARE(events, QStringList{ "close" });
}

// The user connects again before the last attempt's link has closed: the
// close goes first, so it cannot empty the queue of the new requests.
void tst_ConnectionManager::connectRightAfterGivingUp()
{
    manager->timings.closeDelayMs = 150;
    manager->timings.watchdogMs = 5000;
    manager->toggle();
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), (QStringList{ "started", "identify " + kIp, "gave up" }));

    manager->toggle();
    QCOMPARE(take(), (QStringList{ "close", "started", "identify " + kIp }));
    // Nothing closes the new attempt's link behind it.
    QTest::qWait(400);
    QVERIFY(take().isEmpty());
}

void tst_ConnectionManager::lineLost_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("ip");
    // "ask", "identified", "connected" or "timeout" in turn, before ttyV0's
    // device goes away.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const QStringList one{ "ttyV0" };
    const QStringList two{ "ttyV0", "ttyV1" };
    QTest::newRow("connecting, UDP left") << one << kIp << QStringList{ "ask" } << QStringList{ "identify " + kIp };
    QTest::newRow("connecting, a port left") << two << kIp << QStringList{ "ask" }
                                             << QStringList{ "open ttyV1 115200" };
    QTest::newRow("connecting, before the port has opened") << one << kIp << QStringList{}
                                                            << QStringList{ "identify " + kIp };
    QTest::newRow("connecting, nothing left") << one << QString() << QStringList{ "ask" } << QStringList{ "gave up" };
    QTest::newRow("state on its way") << two << kIp << QStringList{ "ask", "identified" } << QStringList{ "gave up" };
    // The core took its identity; the notice that it did is still on its way.
    QTest::newRow("identity taken, notice on its way") << two << kIp << QStringList{ "ask", "taken" }
                                                       << QStringList{ "gave up" };
    QTest::newRow("connected") << two << kIp << QStringList{ "ask", "identified", "connected" }
                               << QStringList{ "gave up" };
    // A port the attempt left behind, and a connection elsewhere: no effect.
    QTest::newRow("a candidate left behind") << two << kIp << QStringList{ "ask", "timeout" } << QStringList{};
    QTest::newRow("connected over UDP") << one << kIp << QStringList{ "ask", "timeout", "identified", "connected" }
                                        << QStringList{};
}

// The serial device on ttyV0 goes away: the attempt moves on at once, or the
// connection ends at once with the failure, without waiting for timeouts.
void tst_ConnectionManager::lineLost()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, ip);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    this->ports = ports;
    AllData::deviceIp = ip;
    manager->toggle();
    SendType link = port("ttyV0");
    for (const QString &step : steps) {
        if (step == QLatin1String("ask")) {
            manager->onDeviceStatus(link, QStringLiteral("INIT_DONE"));
        } else if (step == QLatin1String("timeout")) {
            manager->onWriteTimeout(SendMesStr{});
            link = ports.size() > 1 ? port(ports.at(1)) : kUdp;
        } else if (step == QLatin1String("identified")) {
            identified(link);
        } else if (step == QLatin1String("taken")) {
            RecordsLock lock;
            AllData::deviceLink = link;
        } else {
            manager->onDetectionTimer(false, 0);
        }
    }
    take();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("LINK_LOST"));
    QCOMPARE(take(), expected);
    const bool gaveUp = expected.contains(QStringLiteral("gave up"));
    QCOMPARE(AllData::currentLink().isEmpty(),
             gaveUp || !(steps.contains(QStringLiteral("identified")) || steps.contains(QStringLiteral("taken"))));
    if (gaveUp)
        QTRY_COMPARE_WITH_TIMEOUT(events, QStringList{ "close" }, 2000);
}

void tst_ConnectionManager::silentPortIsLetGo_data()
{
    QTest::addColumn<bool>("udpAnswers");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("UDP answers") << true << QStringList{ "close serial" };
    // Its answer came in just as the attempt moved on: the port stays.
    QTest::newRow("the port answers late") << false << QStringList{};
}

// A port that did not answer in time stays open while UDP is asked, and is
// let go once the device has answered over UDP.
void tst_ConnectionManager::silentPortIsLetGo()
{
    QFETCH(bool, udpAnswers);
    QFETCH(QStringList, expected);
    ports = QStringList{ QStringLiteral("ttyV0") };
    manager->toggle();
    manager->onDeviceStatus(port("ttyV0"), QStringLiteral("INIT_DONE"));
    manager->onWriteTimeout(SendMesStr{});
    QCOMPARE(take(), (QStringList{ "started", "open ttyV0 115200", "identify ttyV0", "identify " + kIp }));
    identified(udpAnswers ? kUdp : port("ttyV0"));
    QCOMPARE(take(), expected);
}

// Reports in the orders the threads may deliver them: around a loss of
// ttyV0, a watchdog that moves on while a port opens, a device that answers
// after the watchdog moved on.
void tst_ConnectionManager::reportSequences_data()
{
    QTest::addColumn<QStringList>("ports");
    // "<port> <status>" from the worker, "silent <line>" when a request to a
    // line ("udp" or a port) timed out, "core <line>" when the core takes the
    // identity that line gave, "notice <line>" when its notice arrives,
    // "timeout" when the watchdog ends the candidate's time.
    QTest::addColumn<QStringList>("reports");
    // What each report brings, the events joined by ", ".
    QTest::addColumn<QStringList>("expected");

    const QStringList one{ "ttyV0" };
    const QStringList two{ "ttyV0", "ttyV1" };
    const QString askUdp = "identify " + kIp;
    QTest::newRow("opened, lost on the way")
        << two << QStringList{ "ttyV0 LINK_LOST", "ttyV0 INIT_DONE", "ttyV1 INIT_DONE" }
        << QStringList{ "open ttyV1 115200", "", "identify ttyV1" };
    QTest::newRow("failed, after its loss")
        << two << QStringList{ "ttyV0 LINK_LOST", "ttyV0 INIT_ERROR", "ttyV1 INIT_DONE" }
        << QStringList{ "open ttyV1 115200", "", "identify ttyV1" };
    QTest::newRow("answered, lost before the notice")
        << two << QStringList{ "ttyV0 INIT_DONE", "core ttyV0", "ttyV0 LINK_LOST", "notice ttyV0" }
        << QStringList{ "identify ttyV0", "", "gave up", "" };
    QTest::newRow("answered, lost before the core took it")
        << two << QStringList{ "ttyV0 INIT_DONE", "ttyV0 LINK_LOST", "core ttyV0", "notice ttyV0" }
        << QStringList{ "identify ttyV0", "open ttyV1 115200", "", "gave up" };
    // The attempt had moved on when the port it left answered late.
    QTest::newRow("left behind, answered, lost before the core took it")
        << two << QStringList{ "ttyV0 INIT_DONE", "timeout", "ttyV0 LINK_LOST", "core ttyV0", "notice ttyV0" }
        << QStringList{ "identify ttyV0", "open ttyV1 115200", "", "", "gave up" };
    // Listed twice: lost on the first open, answering on the second.
    QTest::newRow("lost, then opened again")
        << QStringList{ "ttyV0", "ttyV0" }
        << QStringList{ "ttyV0 LINK_LOST", "ttyV0 INIT_DONE", "core ttyV0", "notice ttyV0" }
        << QStringList{ "open ttyV0 115200", "identify ttyV0", "", "" };

    // A slow open: the watchdog moved on to UDP before the port opened. The
    // port is asked once it has; UDP's timeout emptied the worker's queue,
    // so the port is asked again, and the attempt ends only when nothing
    // tried may still answer.
    QTest::newRow("opened after the watchdog moved on")
        << one << QStringList{ "timeout", "ttyV0 INIT_DONE", "silent udp", "core ttyV0", "notice ttyV0" }
        << QStringList{ askUdp, "identify ttyV0", "identify ttyV0", "", "" };
    QTest::newRow("opened after the watchdog moved on, silent")
        << one << QStringList{ "timeout", "ttyV0 INIT_DONE", "silent udp", "silent ttyV0" }
        << QStringList{ askUdp, "identify ttyV0", "identify ttyV0", "gave up" };
    QTest::newRow("opened after UDP's timeout")
        << one << QStringList{ "timeout", "silent udp", "ttyV0 INIT_DONE", "silent ttyV0" }
        << QStringList{ askUdp, "", "identify ttyV0", "gave up" };
    QTest::newRow("failed after UDP's timeout")
        << one << QStringList{ "timeout", "silent udp", "ttyV0 INIT_ERROR" } << QStringList{ askUdp, "", "gave up" };
    QTest::newRow("failed while UDP is asked")
        << one << QStringList{ "timeout", "ttyV0 INIT_ERROR", "silent udp" } << QStringList{ askUdp, "", "gave up" };
    // The watchdog moved on to another port: the line is that port's now.
    QTest::newRow("opened after the next port was asked for")
        << two << QStringList{ "timeout", "ttyV0 INIT_DONE", "ttyV1 INIT_DONE" }
        << QStringList{ "open ttyV1 115200", "", "identify ttyV1" };
    // Its device went away while the attempt waited for UDP.
    QTest::newRow("opened after the watchdog moved on, then lost")
        << one << QStringList{ "timeout", "ttyV0 INIT_DONE", "ttyV0 LINK_LOST", "silent udp" }
        << QStringList{ askUdp, "identify ttyV0", "", "gave up" };

    // The port's device answered a resend after the watchdog moved on; UDP's
    // request, queued behind, times out later: that ends nothing.
    QTest::newRow("answered, then UDP's timeout")
        << one << QStringList{ "ttyV0 INIT_DONE", "timeout", "core ttyV0", "notice ttyV0", "silent udp" }
        << QStringList{ "identify ttyV0", askUdp, "", "", "" };
    QTest::newRow("answered, UDP's timeout before the notice")
        << one << QStringList{ "ttyV0 INIT_DONE", "timeout", "core ttyV0", "silent udp", "notice ttyV0" }
        << QStringList{ "identify ttyV0", askUdp, "", "", "" };
    // Over UDP, and the port's late timeout.
    QTest::newRow("UDP answered, then the port's timeout")
        << one << QStringList{ "ttyV0 INIT_DONE", "timeout", "core udp", "notice udp", "silent ttyV0" }
        << QStringList{ "identify ttyV0", askUdp, "", "close serial", "" };
    // The watchdog ticks, or the device's own request times out, after the
    // core took its identity and before the notice came: the next port is
    // not opened, which would close the device's line.
    QTest::newRow("answered just before the tick")
        << two << QStringList{ "ttyV0 INIT_DONE", "core ttyV0", "timeout", "notice ttyV0" }
        << QStringList{ "identify ttyV0", "", "", "" };
    QTest::newRow("answered, its own line silent before the notice")
        << two << QStringList{ "ttyV0 INIT_DONE", "core ttyV0", "silent ttyV0", "notice ttyV0" }
        << QStringList{ "identify ttyV0", "", "gave up", "" };
    // The worker took the port's request before UDP's: with UDP's timeout the
    // port has answered (an identity the core refused), so nothing is left.
    QTest::newRow("a port answered, refused, then UDP's timeout")
        << one << QStringList{ "ttyV0 INIT_DONE", "timeout", "silent udp" }
        << QStringList{ "identify ttyV0", askUdp, "gave up" };
    // The device's own line falls silent: that still ends it.
    QTest::newRow("answered, then its own line silent")
        << one << QStringList{ "ttyV0 INIT_DONE", "timeout", "core ttyV0", "notice ttyV0", "silent ttyV0" }
        << QStringList{ "identify ttyV0", askUdp, "", "", "gave up" };
}

void tst_ConnectionManager::reportSequences()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, expected);
    this->ports = ports;
    manager->toggle();
    QCOMPARE(take(), (QStringList{ "started", "open ttyV0 115200" }));
    QStringList brought;
    for (const QString &report : reports) {
        const QString who = report.section(QLatin1Char(' '), 0, 0);
        const QString what = report.section(QLatin1Char(' '), 1);
        if (who == QLatin1String("timeout")) {
            manager->onWriteTimeout(SendMesStr{});
        } else if (who == QLatin1String("silent")) {
            SendMesStr msg;
            msg.type = line(what).type;
            msg.addr = line(what).addr;
            manager->onWriteTimeout(msg);
        } else if (who == QLatin1String("core")) {
            RecordsLock lock;
            AllData::deviceLink = line(what);
        } else if (who == QLatin1String("notice")) {
            manager->onIdentified(line(what));
        } else {
            manager->onDeviceStatus(port(who), what);
        }
        brought << take().join(QStringLiteral(", "));
    }
    QCOMPARE(brought, expected);
    if (expected.contains(QStringLiteral("gave up"))) {
        QCOMPARE(manager->state(), ConnectionManager::State::Disconnected);
        QVERIFY(AllData::currentLink().isEmpty());
    } else if (!reports.filter(QRegularExpression(QStringLiteral("^notice "))).isEmpty()) {
        QCOMPARE(manager->state(), ConnectionManager::State::Identified);
    } else {
        QCOMPARE(manager->state(), ConnectionManager::State::Connecting);
    }
}

QTEST_GUILESS_MAIN(tst_ConnectionManager)
#include "tst_connectionmanager.moc"
