/*
 * Plays the workers and the core for a MainWindow by calling its slots, and reads its answers from
 * signal spies. onConnect() starts an attempt when the window is disconnected and ends the attempt
 * or session otherwise, so what a press does depends on the state reached. An attempt goes through
 * the serial ports and then the device address over UDP, one step for each failed open, timeout or
 * watchdog expiry, and ends in a message box when nothing is left. The link, levels and model are
 * records in AllData, which the tests set themselves.
 */
#include "loopback.h"
#include "mainwindowfixture.h"

#include "connectionmanager.h"
#include "dlevelbar.h"
#include "messagekinds.h"
#include "qprogressindicator.h"
#include "gain_view.h"
#include "serialportlist.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

namespace {

// Also the source text of the give up row in catalogues(), so the box and the catalogues are
// checked against the same words.
QString giveUpText() { return QStringLiteral("网络异常，请检查相应的接口 !"); }

}

// Connecting over the serial candidates and UDP, the watchdog, giving up and
// disconnecting, with the workers replaced by the window's own signals.
class tst_Connection : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void candidatesInTurn();
    void noCandidateWaitsForTheWatchdog();
    void deviceStatusesThatChangeNothing_data();
    void deviceStatusesThatChangeNothing();
    void statusMessageRestartsTheWatchdog();
    void lostDeviceEndsInTheFailureBox();
    void disconnect();
    void disconnectEndsTheAttempt();
    void lateTimeoutAfterGivingUp();
    void endedSessionKeepsItsLook_data();
    void endedSessionKeepsItsLook();
    void connectLook_data();
    void connectLook();
    void noticeByLanguage_data();
    void noticeByLanguage();
    void noticeCoversTheWindow();
    void spinnerTurnsWhileConnecting();
    void catalogues_data();
    void catalogues();

private:
    void setLink(const SendType &link);
    void shortenTimers();
    QTimer *watchdog() const { return child<QTimer>("connectWatchdog"); }
    // The requests the window passed to the core since the last take, as
    // ("identify" or "disconnect", connection).
    QList<QPair<QString, SendType>> takeSent();
    // Every channel's level at 200, shown on the gain page: input A's meter.
    DLevelBar *showSignal();

    // What the provider set in init() returns. It is read through this, so a test fills it before
    // onConnect() and needs no provider of its own.
    QStringList ports;
    std::unique_ptr<QSignalSpy> inits;
    std::unique_ptr<QSignalSpy> identifies;
    std::unique_ptr<QSignalSpy> disconnects;
    std::unique_ptr<QSignalSpy> closes;
    QStringList boxes;
};

// Gives every channel the level 200 and has the gain page draw it, so that a test can see the
// meter fall when the session ends. The meter is looked up inside widget_InA, and the result may
// be null; the callers check it.
DLevelBar *tst_Connection::showSignal()
{
    for (ChannelData &d : AllData::channelTable)
        d.level = 200;
    auto *meter = namedChild<QWidget>(child<Gain_View>("page_Gain"), "widget_InA")
                      ->findChild<DLevelBar *>(QStringLiteral("widget_level"));
    child<Gain_View>("page_Gain")->onLevelChange();
    return meter;
}

void tst_Connection::initTestCase()
{
    registerSharedTypes();
}

void tst_Connection::init()
{
    setUp();
    AllData::deviceIp = Loopback::Connection;
    ports.clear();
    SerialPortList::setProvider([this] { return ports; });
    inits = std::make_unique<QSignalSpy>(window.get(), &MainWindow::Init);
    identifies = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigIdentify);
    disconnects = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigAnnounceDisconnect);
    closes = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigClose);
    boxes.clear();
    noteBoxes(boxes);
}

// The handler and the provider reach into this object's fields, so they are taken away before
// anything else. The link lives in AllData and would last into the next test, so it is emptied
// here as well.
void tst_Connection::cleanup()
{
    MessageBoxes::setHandler({});
    SerialPortList::setProvider({});
    inits.reset();
    identifies.reset();
    disconnects.reset();
    closes.reset();
    setLink(SendType{});
    tearDown();
}

void tst_Connection::setLink(const SendType &link)
{
    RecordsLock lock;
    AllData::deviceLink = link;
}

// Called before the timers start. 150 ms in place of the 12000 that candidatesInTurn() checks lets
// a test wait for the watchdog, and 30 ms does the same for the close that follows a disconnect.
void tst_Connection::shortenTimers()
{
    window->connection()->timings.watchdogMs = 150;
    window->connection()->timings.closeDelayMs = 30;
}

// Gathers both kinds in one list and empties the spies, so each call reports only what is new.
// Identify requests come first in the list whatever the order of sending, so a mixed list says
// nothing of the order between the kinds.
QList<QPair<QString, SendType>> tst_Connection::takeSent()
{
    QList<QPair<QString, SendType>> sent;
    for (const QList<QVariant> &args : qAsConst(*identifies))
        sent.append({QStringLiteral("identify"), args.at(0).value<SendType>()});
    for (const QList<QVariant> &args : qAsConst(*disconnects))
        sent.append({QStringLiteral("disconnect"), args.at(0).value<SendType>()});
    identifies->clear();
    disconnects->clear();
    return sent;
}

void tst_Connection::candidatesInTurn()
{
    ports = QStringList{QStringLiteral("ttyV0"), QStringLiteral("ttyV1")};
    const SendType first{ConnectionKind::Serial, ports.at(0)};
    const SendType second{ConnectionKind::Serial, ports.at(1)};
    const QString identify = QStringLiteral("identify");

    window->onConnect();
    QVERIFY(!window->isEnabled());
    QVERIFY(!child<QLabel>("overlayLabel")->isHidden());
    QVERIFY(watchdog()->isActive());
    QCOMPARE(watchdog()->interval(), 12000);
    QCOMPARE(inits->count(), 1);
    QCOMPARE(inits->at(0), (QList<QVariant>{ports.at(0), 115200}));
    // No identify request yet: it waits for the report that the port is open.
    QVERIFY(takeSent().isEmpty());

    // The first port does not open: the second is tried at once.
    window->onDeviceStatus(first, QStringLiteral("INIT_ERROR"));
    QCOMPARE(inits->count(), 2);
    QCOMPARE(inits->at(1).at(0).toString(), ports.at(1));

    // It opens: the identify request goes to it.
    window->onDeviceStatus(second, QStringLiteral("INIT_DONE"));
    auto frames = takeSent();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).second, second);
    QCOMPARE(frames.at(0).first, identify);

    // Not answered: the device address over UDP.
    window->onDeviceTimeout(SendMesStr{});
    frames = takeSent();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).second, (SendType{ConnectionKind::Udp, Loopback::Connection}));
    QCOMPARE(frames.at(0).first, identify);
    QVERIFY(boxes.isEmpty());

    // Not answered either: nothing is left, the attempt gives up.
    window->connection()->timings.closeDelayMs = 30;
    window->onDeviceTimeout(SendMesStr{});
    QCOMPARE(boxes, QStringList{giveUpText()});
    QVERIFY(window->isEnabled());
    QVERIFY(child<QLabel>("overlayLabel")->isHidden());
    QVERIFY(!watchdog()->isActive());
    QVERIFY(AllData::currentLink().isEmpty());
    // Still the two opens from before: a port that failed is not tried again.
    QCOMPARE(inits->count(), 2);
    QVERIFY(takeSent().isEmpty());
    // The link closes only after the delay, here 30 ms, and not within the call that gave up.
    QCOMPARE(closes->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(closes->count(), 1, 2000);
}

void tst_Connection::noCandidateWaitsForTheWatchdog()
{
    AllData::deviceIp.clear();
    shortenTimers();
    QElapsedTimer clock;
    clock.start();
    // With no port and no address the attempt still starts and holds the window disabled; only the
    // watchdog can end it.
    window->onConnect();
    QVERIFY(takeSent().isEmpty());
    QCOMPARE(inits->count(), 0);
    QVERIFY(!window->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, 3000);
    // 5 % of 150 ms is 7.5 ms, so the earliest expiry is 142.5 ms and 140 lies just below it.
    QVERIFY(clock.elapsed() >= 140); // coarse timers may fire 5 % early
    QCOMPARE(boxes.at(0), giveUpText());
    QVERIFY(window->isEnabled());
    QVERIFY(takeSent().isEmpty());
}

void tst_Connection::deviceStatusesThatChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    // From a serial port the same two statuses move the attempt on, as candidatesInTurn() shows;
    // over UDP they are ignored.
    QTest::newRow("UDP open report") << ConnectionKind::Udp << "INIT_DONE";
    QTest::newRow("UDP failure") << ConnectionKind::Udp << "INIT_ERROR";
    QTest::newRow("UDP socket error") << ConnectionKind::Udp << "UDPSocket_Communication_Error_CODE:1";
    QTest::newRow("serial error code") << ConnectionKind::Serial << "9";
}

void tst_Connection::deviceStatusesThatChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    ports = QStringList{QStringLiteral("ttyV0"), QStringLiteral("ttyV1")};
    window->onConnect();
    // Drops the open of ttyV0 made by onConnect(), so that a count of 0 means no further
    // candidate.
    inits->clear();

    window->onDeviceStatus(SendType{kind, QStringLiteral("ttyV0")}, status);
    QCOMPARE(inits->count(), 0);
    QVERIFY(takeSent().isEmpty());
    QVERIFY(boxes.isEmpty());
    QVERIFY(!window->isEnabled());
}

void tst_Connection::statusMessageRestartsTheWatchdog()
{
    ports = QStringList{QStringLiteral("ttyV0"), QStringLiteral("ttyV1")};
    window->onConnect();
    inits->clear();

    // F1 00 7E: the core asks for 6000 ms.
    window->onDetectionTimer(true, 6000);
    QVERIFY(watchdog()->isActive());
    QCOMPARE(watchdog()->interval(), 6000);

    // Expiry without a full state tries the next candidate.
    window->onDetectionTimer(true, 40);
    // ttyV0 was the only port tried so far, so the expiry after 40 ms opens ttyV1.
    QTRY_COMPARE_WITH_TIMEOUT(inits->count(), 1, 2000);
    QCOMPARE(inits->at(0).at(0).toString(), QStringLiteral("ttyV1"));

    // The full state stops it.
    window->onDetectionTimer(false, 0);
    QVERIFY(!watchdog()->isActive());
}

// A device that identified itself ends the attempt: when it goes silent the
// console reports the failure instead of opening the next port.
void tst_Connection::lostDeviceEndsInTheFailureBox()
{
    shortenTimers();
    ports = QStringList{QStringLiteral("ttyV0"), QStringLiteral("ttyV1")};
    window->onConnect();
    const SendType first{ConnectionKind::Serial, ports.at(0)};
    window->onDeviceStatus(first, QStringLiteral("INIT_DONE"));
    // The device on the first port identified itself and sent its state.
    setLink(first);
    // This ends the attempt. Without it the timeout below would count as an unanswered candidate
    // and open ttyV1.
    window->onIdentified(first);
    window->onDetectionTimer(false, 0);
    DLevelBar *meter = showSignal();
    // The level has to be above 0 first, or the fall checked at the end would prove nothing.
    QVERIFY(meter && meter->value() > 0);
    inits->clear();
    takeSent();

    window->onDeviceTimeout(SendMesStr{});
    QCOMPARE(inits->count(), 0);
    QVERIFY(takeSent().isEmpty());
    QCOMPARE(boxes, QStringList{giveUpText()});
    QVERIFY(AllData::currentLink().isEmpty());
    QVERIFY(window->isEnabled());
    // The meters fall with the session, as after a disconnect.
    QCOMPARE(meter->value(), 0);
}

void tst_Connection::disconnect()
{
    shortenTimers();
    const SendType link{ConnectionKind::Udp, Loopback::ConnectionLink};
    openSession();
    setLink(link);
    DLevelBar *meter = showSignal();
    QVERIFY(meter && meter->value() > 0);
    window->ConnectIconState(false);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Connect"));
    recordPageCalls();

    window->onConnect();
    const auto frames = takeSent();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).second, link);
    QCOMPARE(frames.at(0).first, QStringLiteral("disconnect"));
    // The notice carries the old link although the record is already empty, so the link has to be
    // taken before the record is cleared.
    QVERIFY(AllData::currentLink().isEmpty());
    // The stored levels drop too, not just the meters; a later redraw would otherwise bring the
    // old ones back.
    for (const ChannelData &d : AllData::channelTable)
        QCOMPARE(d.level, 0);
    QCOMPARE(meter->value(), 0);
    // Every page lets its meters and live curves drop.
    const QStringList calls = takePageCalls();
    QVERIFY(calls.contains(QStringLiteral("widget_In.clearLevels")));
    QVERIFY(calls.contains(QStringLiteral("page_Gain.clearLevels")));
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Disconnect"));

    // Disabled until the notice has left; then the link closes.
    QVERIFY(!window->isEnabled());
    QCOMPARE(closes->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(closes->count(), 1, 2000);
    QVERIFY(window->isEnabled());
    QVERIFY(boxes.isEmpty());
    QCOMPARE(inits->count(), 0);
}

void tst_Connection::disconnectEndsTheAttempt()
{
    // Connected over the first of two ports, the device restarted the watchdog.
    shortenTimers();
    ports = QStringList{QStringLiteral("ttyV0"), QStringLiteral("ttyV1")};
    window->onConnect();
    setLink(SendType{ConnectionKind::Serial, ports.at(0)});
    window->onDetectionTimer(true, 60);
    inits->clear();

    // The second press ends what the first began: the state is no longer disconnected, though no
    // device has identified itself.
    window->onConnect();
    QVERIFY(!watchdog()->isActive());
    // A report that arrives late reopens nothing and warns nobody.
    window->onDeviceTimeout(SendMesStr{});
    // 120 ms is twice the 60 ms of the watchdog and four times the close delay, so a timer left
    // running would show up here.
    QTest::qWait(120);
    QCOMPARE(inits->count(), 0);
    QVERIFY(boxes.isEmpty());
    QCOMPARE(takeSent().size(), 1); // the disconnect notice only
}

void tst_Connection::lateTimeoutAfterGivingUp()
{
    shortenTimers();
    // ports is empty, so the UDP address is the only candidate and a single timeout gives up.
    window->onConnect();
    window->onDeviceTimeout(SendMesStr{});
    QCOMPARE(boxes.size(), 1);
    takeSent();

    window->onDeviceTimeout(SendMesStr{});
    QCOMPARE(boxes.size(), 1);
    QVERIFY(takeSent().isEmpty());
}

void tst_Connection::endedSessionKeepsItsLook_data()
{
    QTest::addColumn<bool>("userDisconnects");
    QTest::newRow("user disconnect") << true;
    QTest::newRow("give-up") << false;
}

// The session ends while the core's reports of the device's state are on
// their way to the window (a write timeout posted before them, or the
// Connect press): they arrive after the end and leave the window as the end
// left it, disconnected and with the variant it showed.
void tst_Connection::endedSessionKeepsItsLook()
{
    QFETCH(bool, userDisconnects);
    shortenTimers();
    ports = QStringList{QStringLiteral("ttyV0")};
    const SendType port{ConnectionKind::Serial, ports.at(0)};
    window->onConnect();
    window->onDeviceStatus(port, QStringLiteral("INIT_DONE"));
    {
        RecordsLock lock;
        // The escape ends before H, which is no hexadecimal digit, so these are the two bytes D4
        // and 48. This model shows both of the buttons checked at the end.
        AllData::deviceModel = QByteArray("\xD4H");
    }
    setLink(port);
    window->ModeChange();
    window->onIdentified(port);

    // Both ends leave the window disconnected before the late reports below arrive; for the
    // give-up a write timeout on the identified port is enough.
    if (userDisconnects)
        window->onConnect();
    else
        window->onDeviceTimeout(SendMesStr{port.type, port.addr, QByteArray("\xAD"), QByteArray(), 2500});
    QCOMPARE(window->connection()->state(), ConnectionManager::State::Disconnected);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Disconnect"));

    // What the core sent for the device before the end: a 3 x 6 device's
    // variant, then its full state.
    {
        RecordsLock lock;
        // Two literals, because F is a hexadecimal digit and would be taken into the escape as
        // \xD4F. The bytes are D4 and 46.
        AllData::deviceModel = QByteArray("\xD4" "F");
    }
    // In a running session these calls would switch the buttons to three by six and the look to
    // connected.
    window->ModeChange();
    window->onDetectionTimer(false, 0);
    window->ConnectIconState(false);
    window->onMessageHandle(QStringLiteral("RECV_DATA"),
                            MessageCtl::of(KindFullState, TypeNumCH(TypeNumCH::NoChannel, 0xFF), -1));

    QCOMPARE(window->connection()->state(), ConnectionManager::State::Disconnected);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Disconnect"));
    auto *button = child<QToolButton>("ToolBtn_connect");
    QVERIFY2(button->styleSheet().contains(QLatin1String("rgb(181, 181, 181)")), qPrintable(button->styleSheet()));
    auto *plug = button->findChild<QToolButton *>();
    // Icons cannot be compared directly, so both are drawn at 16 by 16 and compared as images.
    const QSize size(16, 16);
    QCOMPARE(plug->icon().pixmap(size).toImage(), QIcon(QStringLiteral(":/img/image/diconnect.png")).pixmap(size).toImage());
    // A device with three inputs and six outputs has neither; they stay because the change of
    // model came after the end.
    QVERIFY(!child<QToolButton>("ToolBtn_In4")->isHidden());
    QVERIFY(!child<QToolButton>("ToolBtn_Out8")->isHidden());
}

void tst_Connection::connectLook_data()
{
    // state is the argument of ConnectIconState(), where true means disconnected and false
    // connected.
    QTest::addColumn<bool>("state");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::newRow("disconnected") << true << "rgb(181, 181, 181)" << "Device Disconnect" << ":/img/image/diconnect.png";
    QTest::newRow("connected") << false << "rgb(0, 116, 32)" << "Device Connect" << ":/img/image/connect.png";
}

void tst_Connection::connectLook()
{
    QFETCH(bool, state);
    QFETCH(QString, colour);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    // Start from the other look, so each row sees a change.
    openSession();
    // The session opened above is needed: once a session has ended the window no longer takes the
    // connected look, as endedSessionKeepsItsLook() checks.
    window->ConnectIconState(!state);
    window->ConnectIconState(state);

    auto *button = child<QToolButton>("ToolBtn_connect");
    QVERIFY2(button->styleSheet().startsWith(QLatin1String("QToolButton{")), qPrintable(button->styleSheet()));
    QVERIFY2(button->styleSheet().contains(colour), qPrintable(button->styleSheet()));
    QVERIFY(button->styleSheet().contains(QLatin1String("border-radius: 3px;")));
    QCOMPARE(child<QLabel>("label_Connect")->text(), text);

    auto *plug = button->findChild<QToolButton *>();
    QVERIFY(plug);
    QCOMPARE(plug->iconSize(), QSize(64, 100));
    const QSize size(16, 16);
    QCOMPARE(plug->icon().pixmap(size).toImage(), QIcon(icon).pixmap(size).toImage());
}

void tst_Connection::noticeByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("notice");
    QTest::newRow("Chinese") << 0 << "正在连接，请稍等。";
    QTest::newRow("English") << 1 << "Connecting, please wait.";
}

void tst_Connection::noticeByLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, notice);
    AllData::language = language;
    window->onConnect();
    QCOMPARE(child<QLabel>("overlayLabel")->text(), notice);
}

void tst_Connection::noticeCoversTheWindow()
{
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->onConnect();
    auto *overlay = child<QLabel>("overlayLabel");
    QCOMPARE(overlay->geometry(), window->rect());

    window->resize(1200, 700);
    // Polled, because the resize of a window on screen can reach the overlay only after some
    // events.
    QTRY_COMPARE(overlay->geometry(), window->rect());
    // Names the size, so that the two cannot agree on the old 900 by 600.
    QCOMPARE(overlay->geometry(), QRect(0, 0, 1200, 700));
}

void tst_Connection::spinnerTurnsWhileConnecting()
{
    shortenTimers();
    window->resize(900, 600);
    auto *spinner = child<QProgressIndicator>("connectSpinner");
    QVERIFY(!spinner->isSpinning());

    window->onConnect();
    QVERIFY(spinner->isSpinning());
    // isVisibleTo() asks whether the spinner would show with the window, so the test need not show
    // it.
    QVERIFY(spinner->isVisibleTo(window.get()));
    QCOMPARE(spinner->size(), QSize(48, 48));
    // Centres of QRect round down: the window from 0 to 899 has 449, and so has a spinner of 48
    // from 426 to 473.
    QCOMPARE(spinner->geometry().center().x(), window->rect().center().x());
    // Above the notice, clear of its text.
    QVERIFY(spinner->geometry().bottom() < window->height() / 2 - child<QLabel>("overlayLabel")->fontMetrics().height() / 2);

    // Giving up stops it; so does a loaded state.
    window->onDeviceTimeout(SendMesStr{});
    QVERIFY(!spinner->isSpinning());
    QVERIFY(!spinner->isVisibleTo(window.get()));
    window->onConnect();
    QVERIFY(spinner->isSpinning());
    MessageCtl loaded;
    loaded.kind = KindFullState;
    window->onMessageHandle(Tag::RecvData, loaded);
    QVERIFY(!spinner->isSpinning());
}

void tst_Connection::catalogues_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    QTest::newRow("connected") << "QLabel" << "Device Connect" << "设备连接" << "Device Connect";
    QTest::newRow("disconnected") << "QLabel" << "Device Disconnect" << "设备断开" << "Device Disconnect";
    // Where source and translation are the same text the row still counts, since translate() gives
    // a null string when the catalogue has no entry.
    QTest::newRow("notice") << "QLabel" << "正在连接，请稍等。" << "正在连接，请稍等。" << "Connecting, please wait.";
    QTest::newRow("give up") << "QLabel" << "网络异常，请检查相应的接口 !" << "网络异常，请检查相应的接口 !"
                             << "The network is abnormal, please check the corresponding interface!";
    QTest::newRow("open caption") << "QLabel" << "打开数据" << "打开数据" << "Open Data";
    QTest::newRow("save caption") << "QLabel" << "保存数据" << "保存数据" << "Save Data";
    QTest::newRow("file error") << "QLabel" << "数据出错！" << "数据出错！" << "Data error!";
    QTest::newRow("opened") << "QLabel" << "数据打开完成！" << "数据打开成功！" << "Data opened successfully!";
    QTest::newRow("saved") << "QLabel" << "数据保存完成！" << "数据保存完成！" << "Data saving is complete!";
    QTest::newRow("not a project") << "QLabel" << "这不是有效的工程文件，未做任何更改！"
                                   << "这不是有效的工程文件，未做任何更改！"
                                   << "This is not a valid project file; nothing was changed!";
    QTest::newRow("filter") << "MainWindow" << "Orvel Files(*.ov)" << "Orvel Files(*.ov)" << "Orvel Files(*.ov)";
}

void tst_Connection::catalogues()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    // Kept in variables because translate() takes plain char pointers, which have to stay valid
    // during the calls. The source is the lookup key and can hold Chinese text, so it is passed as
    // UTF-8.
    const QByteArray ctx = context.toLatin1();
    const QByteArray src = source.toUtf8();
    // Loaded but not installed, so one row can ask both and the application's own texts stay as
    // they are.
    QTranslator ch;
    QTranslator en;
    QVERIFY(ch.load(QStringLiteral(":/language/ch.qm")));
    QVERIFY(en.load(QStringLiteral(":/language/en.qm")));
    QCOMPARE(ch.translate(ctx.constData(), src.constData()), chinese);
    QCOMPARE(en.translate(ctx.constData(), src.constData()), english);
}

QTEST_MAIN(tst_Connection)
#include "tst_connection.moc"
