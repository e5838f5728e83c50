#include "mainwindowfixture.h"

#include "boxlog.h"
#include "connectionmanager.h"
#include "gain_view.h"
#include "passwordentry.h"
#include "serialportlist.h"
#include "settingview.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
const QString kPassword = QStringLiteral("Ab3x9");
}

// The main window locked and unlocked from the settings dialog: which
// controls close, and the device connection going and coming back.
class tst_ProgramLock : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lockClosesTheControlsAndDisconnects_data();
    void lockClosesTheControlsAndDisconnects();
    void unlockOpensThemAndConnects();

private:
    void setLock(const QString &password)
    {
        SettingView *settings = dialog<SettingView>();
        namedChild<QLineEdit>(settings, "lineEdit_set")->setText(password);
        namedChild<QLineEdit>(settings, "lineEdit_set_3")->setText(password);
        QTest::mouseClick(namedChild<QAbstractButton>(settings, "toolButton_set"), Qt::LeftButton);
    }
    // Whether each control takes input whenever the window does (a
    // connection attempt or a disconnect closes the whole window a while).
    void checkControls(bool open) const
    {
        for (const char *name : {"widget_Fuc", "widget_EQ", "ToolBtn_connect", "ToolBtn_Copy", "ToolBtn_Language",
                                 "ToolBtn_Groups", "ToolBtn_Project", "ToolBtn_Signal"})
            QVERIFY2(child<QWidget>(name)->isEnabledTo(window.get()) == open, name);
        // The way back and the window buttons stay.
        for (const char *name : {"ToolBtn_Setting", "toolButton_Min", "toolButton_Max", "toolButton_Close"})
            QVERIFY2(child<QWidget>(name)->isEnabledTo(window.get()), name);
    }

    QStringList events;
};

void tst_ProgramLock::initTestCase()
{
    registerSharedTypes();
    PasswordEntry::setNewVerifierIterations(50);
}

void tst_ProgramLock::init()
{
    SerialPortList::setProvider([] { return QStringList(); });
    setUp();
    QVERIFY(QDir().mkpath(QStringLiteral("translations")));
    window->connection()->timings.closeDelayMs = 10;
    events.clear();
    logBoxes(events, [] { return topLevel<SettingView>(); }, QStringLiteral("Form"));
    dialog<SettingView>()->show();
}

void tst_ProgramLock::cleanup()
{
    MessageBoxes::setHandler({});
    SerialPortList::setProvider({});
    tearDown();
}

void tst_ProgramLock::lockClosesTheControlsAndDisconnects_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("no device") << false;
    QTest::newRow("a device") << true;
}

void tst_ProgramLock::lockClosesTheControlsAndDisconnects()
{
    QFETCH(bool, connected);

    const SendType link{ConnectionKind::Udp, Loopback::MainWindowLink};
    {
        RecordsLock lock;
        if (connected)
            AllData::deviceLink = link;
        for (ChannelData &d : AllData::channelTable)
            d.level = 150;
    }
    QSignalSpy announced(window.get(), &MainWindow::sigAnnounceDisconnect);
    QSignalSpy closed(window.get(), &MainWindow::sigClose);
    checkControls(true);

    // The first password locks the program.
    setLock(kPassword);
    QCOMPARE(events, QStringList{QStringLiteral("warning 程序锁定!")});
    checkControls(false);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).value<SendType>(), connected ? link : SendType());
    QVERIFY(AllData::currentLink().isEmpty());
    for (const ChannelData &d : AllData::channelTable)
        QCOMPARE(d.level, 0);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Disconnect"));
    // The link closes once the disconnect notice has left; the window takes
    // input again, the eight controls stay closed.
    QVERIFY(!window->isEnabled());
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(window->isEnabled());
    checkControls(false);
    QCOMPARE(window->connection()->state(), ConnectionManager::State::Disconnected);
}

void tst_ProgramLock::unlockOpensThemAndConnects()
{
    setLock(kPassword);
    QSignalSpy identify(window.get(), &MainWindow::sigIdentify);
    events.clear();
    setLock(kPassword);

    // Locked here, unlocked here: the dialog closes, the window connects.
    QVERIFY(events.isEmpty());
    QVERIFY(!dialog<SettingView>()->isVisible());
    checkControls(true);
    QCOMPARE(window->connection()->state(), ConnectionManager::State::Connecting);
    QCOMPARE(identify.count(), 1);
    QCOMPARE(identify.first().at(0).value<SendType>(), (SendType{ConnectionKind::Udp, Loopback::MainWindowIp}));
    QCOMPARE(PasswordEntry::lockFlag(PasswordEntry::read()), QStringLiteral("1"));
}

QTEST_MAIN(tst_ProgramLock)
#include "tst_programlock.moc"
