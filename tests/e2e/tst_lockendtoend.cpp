/*
 * Runs the whole console against a device emulator listening on a loopback UDP address, driving it
 * with key presses and mouse clicks. Each step checks some of three sides: the widgets, the
 * console's own state and the frames the emulator received. The test functions share one console
 * and one emulator, so each starts from what the one before it left: the login leaves the link up,
 * locking takes it down, unlocking restores it for the device id. Message box texts gather in
 * boxes, which is cleared before an action whose boxes are compared as an exact list.
 */
#include "consolefixture.h"
#include "loopback.h"

#include "connectionmanager.h"
#include "loginview.h"
#include "passwordentry.h"
#include "settingview.h"
#include "switchbutton.h"

#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kAddress = Loopback::LockEndToEnd;
const QString kPassword = QStringLiteral("Ab3x9");
}

// The program lock and the settings dialog through the whole console against
// the emulator: a start behind the login, the login connecting, the settings
// dialog locking (disconnecting) and unlocking (connecting again), and its
// device id reaching the device. The functions run in order.
class tst_LockEndToEnd : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test calls the slots in the order declared here, so moving one breaks those that rely on
    // its end state.
    void startBehindTheLogin();
    void wrongPasswordKeepsTheLogin();
    void loginOpensAndConnects();
    void lockDisconnects();
    void unlockConnectsAgain();
    void deviceIdReachesTheDevice();

private:
    void typeLogin(const QString &password) const
    {
        auto *field = namedChild<QLineEdit>(topLevel<LoginView>(), "lineEdit_password");
        field->setText(password);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Both lock fields of the settings dialog, then its Set button.
    static void setLock(const QString &password)
    {
        SettingView *settings = topLevel<SettingView>();
        settings->ensureForm();
        namedChild<QLineEdit>(settings, "lineEdit_set")->setText(password);
        namedChild<QLineEdit>(settings, "lineEdit_set_3")->setText(password);
        QTest::mouseClick(namedChild<QAbstractButton>(settings, "toolButton_set"), Qt::LeftButton);
    }
    // Counts over the emulator's whole run, so a caller compares with a count taken earlier.
    static int identifyRequests(const DeviceEmulator &emulator)
    {
        return emulator.receivedBodies().count(QByteArray::fromHex("FFF7"));
    }

    std::unique_ptr<DeviceEmulator> emulator;
};

void tst_LockEndToEnd::initTestCase()
{
    // Has to precede startConsole(), which hands over the plain password. Few iterations keep the
    // derivation short.
    PasswordEntry::setNewVerifierIterations(50);
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    // The stored entry is "Ab3x9-0": the password, then the lock flag, where "0" is locked and "1"
    // unlocked. The empty list leaves no serial port to try.
    startConsole(kAddress, {}, kPassword + QStringLiteral("-0"));
}

void tst_LockEndToEnd::cleanupTestCase()
{
    emulator->stop();
}

void tst_LockEndToEnd::startBehindTheLogin()
{
    auto *login = topLevel<LoginView>();
    QVERIFY(login && login->isVisible());
    QCOMPARE(login->size(), QSize(350, 350));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->connection()->state(), ConnectionManager::State::Disconnected);
    // The password is a verifier in the file from the first read on.
    QFile file(AllData::iniFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(kPassword.toUtf8()));
    // Nothing goes to the device before the login.
    QTest::qWait(200);
    QCOMPARE(emulator->framesReceived(), 0);
}

void tst_LockEndToEnd::wrongPasswordKeepsTheLogin()
{
    boxes.clear();
    // Differs from the password only in the case of its first letter, so this also shows that case
    // counts.
    typeLogin(QStringLiteral("ab3x9"));
    QCOMPARE(boxes, QStringList{QStringLiteral("密码错误!")});
    QVERIFY(topLevel<LoginView>()->isVisible());
    QVERIFY(!window->isVisible());
}

void tst_LockEndToEnd::loginOpensAndConnects()
{
    typeLogin(kPassword);
    QVERIFY(!topLevel<LoginView>()->isVisible());
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    // The lock stays on, and the settings dialog shows it.
    QCOMPARE(PasswordEntry::lockFlag(PasswordEntry::read()), QStringLiteral("0"));
    topLevel<SettingView>()->ensureForm();
    QVERIFY(namedChild<SwitchButton>(topLevel<SettingView>(), "widget_sw")->isChecked());
}

void tst_LockEndToEnd::lockDisconnects()
{
    QTest::mouseClick(child<QToolButton>("ToolBtn_Setting"), Qt::LeftButton);
    QVERIFY(topLevel<SettingView>()->isVisible());
    // The login opened the program: the first Set only turns the lock off.
    boxes.clear();
    setLock(kPassword);
    QVERIFY(boxes.isEmpty());
    QVERIFY(!AllData::currentLink().isEmpty());

    // The same input now turns the lock on, as the Set before it turned it off.
    setLock(kPassword);
    QCOMPARE(boxes, QStringList{QStringLiteral("程序锁定!")});
    QVERIFY(AllData::currentLink().isEmpty());
    // isEnabledTo() leaves out the window's own state, so a window disabled for the moment can't
    // pass for the lock.
    QVERIFY(!child<QWidget>("widget_Fuc")->isEnabledTo(window));
    QVERIFY(!child<QWidget>("ToolBtn_connect")->isEnabledTo(window));
    QTRY_COMPARE_WITH_TIMEOUT(commands(*emulator).last(), QByteArray::fromHex("F000"), 3000);
    // isEnabled() on a child is false while its window is disabled, so the next check needs this
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    QVERIFY(child<QWidget>("ToolBtn_Setting")->isEnabled());
    QCOMPARE(window->connection()->state(), ConnectionManager::State::Disconnected);
}

void tst_LockEndToEnd::unlockConnectsAgain()
{
    // Taken before unlocking: a higher count afterwards proves a new connection, not a leftover
    // connected look.
    const int identified = identifyRequests(*emulator);
    boxes.clear();
    setLock(kPassword);
    QVERIFY(!topLevel<SettingView>()->isVisible());
    QVERIFY(child<QWidget>("widget_Fuc")->isEnabledTo(window));
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QVERIFY(identifyRequests(*emulator) > identified);
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
    QCOMPARE(PasswordEntry::lockFlag(PasswordEntry::read()), QStringLiteral("1"));
}

void tst_LockEndToEnd::deviceIdReachesTheDevice()
{
    QTest::mouseClick(child<QToolButton>("ToolBtn_Setting"), Qt::LeftButton);
    SettingView *settings = topLevel<SettingView>();
    QTest::mouseClick(namedChild<QAbstractButton>(settings, "toolButton_network"), Qt::LeftButton);
    auto *field = namedChild<QLineEdit>(settings, "lineEdit_device");
    field->setText(QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("042"));
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:042"));
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().deviceId, quint8(42), 5000);
    // 0x2A is 42: the padded "042" is read as decimal, not as octal, which would give 34.
    QVERIFY(commands(*emulator).contains(QByteArray::fromHex("DC2A")));
}

QTEST_MAIN(tst_LockEndToEnd)
#include "tst_lockendtoend.moc"
