/*
 * Builds the settings dialog by itself, types and clicks in it, and compares the boxes and signals
 * that follow with AllData and the settings file. init() gives each test an empty folder and start
 * values, then build() stores an entry, creates the dialog and connects its signals, in that order
 * because the dialog reads the entry while it is being built. Boxes and signals go into one list,
 * so a single comparison checks both their content and their order. The lock button works on what
 * went before: the same password typed again turns the lock the other way, and several tests press
 * it in a row for that reason.
 */
#include "alldata.h"
#include "boxlog.h"
#include "ipaddrview.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "passwordentry.h"
#include "settingview.h"
#include "switchbutton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <memory>

using PageFixture::Notice;
using PageFixture::NoticeSpy;

namespace {
// The mixed case matters: lockSection() also types it in lower case and expects a refusal.
const QString kPassword = QStringLiteral("Ab3x9");
const QString kOther = QStringLiteral("Zz111");
}

// The settings dialog: the program lock's three sections, the device id and
// the device address, and what each tells the user and the main window.
class tst_SettingView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsTheEntry_data();
    void readsTheEntry();
    void lockSection_data();
    void lockSection();
    void afterALoginTheLockGoesOffSilently();
    void passwordChange_data();
    void passwordChange();
    void anEntryThatCannotBeWrittenChangesNothing();
    void deviceId_data();
    void deviceId();
    void deviceIdWithoutADevice_data();
    void deviceIdWithoutADevice();
    void networkSetting_data();
    void networkSetting();
    void anAddressThatCannotBeWrittenChangesNothing();
    void cancelRestoresTheDefaultAddress();
    void closeForgetsTheEdits();
    void lockedProgramKeepsTheNetworkPage();
    void sideButtonsSwitchPages();

private:
    // A dialog built over this settings entry (empty: none), as the main
    // window builds it: the switch off right after.
    void build(const QString &entry);
    // Looks in the dialog that build() made last, so build() has to come first.
    template<typename T>
    T *on(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    void press(const char *button) const { QTest::mouseClick(on<QAbstractButton>(button), Qt::LeftButton); }
    // setText() replaces the text without counting as a finished edit, so the dialog acts on the
    // press or key that follows. It also gets past a validator, which lets a test enter what could
    // not be typed.
    void fill(const char *field, const QString &text) const { on<QLineEdit>(field)->setText(text); }
    bool switchOn() const { return on<SwitchButton>("widget_sw")->isChecked(); }
    // Reads the file anew, so it tells what was stored and not what the dialog remembers. Without
    // an entry it is empty.
    static QString entry()
    {
        QString value;
        AllData::readIni(AllData::iniFile, PasswordEntry::Key, value);
        return value;
    }
    // The whole file as text, to look for a password in plain form under whatever key. A file that
    // can't be opened gives an empty string.
    static QString fileText()
    {
        QFile f(AllData::iniFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<SettingView> dialog;
    // Boxes and signals in the order they came.
    QStringList events;
};

void tst_SettingView::initTestCase()
{
    registerSharedTypes();
    // A low count keeps the hashing short, as many rows here store a password and check it again.
    PasswordEntry::setNewVerifierIterations(50);
}

void tst_SettingView::init()
{
    // A new folder for each test, so that no settings file is left over from the one before.
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir::setCurrent(workDir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("translations")));
    AllData::resetToStartValues();
    {
        RecordsLock lock;
        AllData::deviceIp = QStringLiteral("192.168.1.100");
    }
    events.clear();
    // The dialog does not exist yet, so the lambda looks it up when a box appears.
    logBoxes(events, [this] { return dialog.get(); }, QStringLiteral("Form"));
}

void tst_SettingView::cleanup()
{
    MessageBoxes::setHandler({});
    // The dialog goes before the folder that holds its settings file.
    dialog.reset();
    workDir.reset();
}

void tst_SettingView::build(const QString &stored)
{
    // An empty entry leaves the file unwritten, which closeForgetsTheEdits() relies on when it
    // checks that there is none.
    if (!stored.isEmpty()) {
        // The settings object ends with this block and writes the file then, before the dialog
        // reads it.
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/PASSWORD"), stored);
    }
    dialog = std::make_unique<SettingView>();
    dialog->ensureForm();
    // The switch ends up off even for an entry with the lock on. A test that needs it on calls
    // setKeyState() or setLockSwitch() afterwards.
    dialog->setLockSwitch(false);
    // Connected after the switch was set, so building the dialog leaves nothing in the list. The
    // flag is written as a number: 1 for locked, 0 for unlocked.
    connect(dialog.get(), &SettingView::sigKeyState, this,
            [this](bool locked) { events << QStringLiteral("sigKeyState %1").arg(locked); });
    connect(dialog.get(), &SettingView::sigIp, this, [this](const QString &ip) { events << QStringLiteral("sigIp ") + ip; });
    dialog->show();
}

void tst_SettingView::readsTheEntry_data()
{
    QTest::addColumn<QString>("stored");
    // The switch as the dialog sets it by itself, before build() or the main window turns it off.
    // It is on for both lock flags, so at this moment it tells that a usable password is stored,
    // not that the lock is on.
    QTest::addColumn<bool>("switchBeforeTheWindow");

    QTest::newRow("no entry") << "" << false;
    QTest::newRow("no password part") << "-0" << false;
    QTest::newRow("no separator") << kPassword << false;
    QTest::newRow("lock off") << kPassword + "-1" << true;
    QTest::newRow("lock on") << kPassword + "-0" << true;
    // No password could pass these: as good as none, so a new one can be set.
    QTest::newRow("a verifier that cannot be read") << "$pbkdf2$7$00$11-1" << false;
    // The two hex parts are 32 and 64 digits long, unlike the short ones in the row above, which
    // leaves the count as the ground for refusing.
    QTest::newRow("a count above the console's")
        << QStringLiteral("$pbkdf2$100001$%1$%2-0").arg(QString(32, QLatin1Char('0')), QString(64, QLatin1Char('0')))
        << false;
}

void tst_SettingView::readsTheEntry()
{
    QFETCH(QString, stored);
    QFETCH(bool, switchBeforeTheWindow);

    if (!stored.isEmpty()) {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/PASSWORD"), stored);
    }
    // Made here and not through build(), which would turn the switch off before it could be
    // checked.
    SettingView fresh;
    fresh.ensureForm();
    QCOMPARE(namedChild<SwitchButton>(&fresh, "widget_sw")->isChecked(), switchBeforeTheWindow);
    // The switch only shows the state. The user changes it through the password fields, not by
    // clicking it.
    QVERIFY(!namedChild<SwitchButton>(&fresh, "widget_sw")->isEnabled());
    QVERIFY(fresh.isWindow());
    QVERIFY(fresh.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(fresh.windowTitle(), QStringLiteral("Form"));
    // A plain entry is a verifier from the moment it is read.
    QVERIFY(!fileText().contains(kPassword));
    QCOMPARE(namedChild<IpAddrView>(&fresh, "widget_ip")->getIP(), QStringLiteral("192.168.1.100"));
}

void tst_SettingView::lockSection_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<QStringList>("expected");
    // The lock flag stored afterwards: "0" for locked, "1" for unlocked, empty when there is no
    // entry.
    QTest::addColumn<QString>("flag");
    // The password the entry must accept afterwards, or empty when none may be stored.
    QTest::addColumn<QString>("password");

    const QString initial = QStringLiteral("warning 请设置初始密码，并确认密码!");
    const QString correct = QStringLiteral("warning 请输入正确的密码!");
    // The signal comes before the box, so the window has been told by the time the user reads the
    // message.
    const QStringList locked{QStringLiteral("sigKeyState 1"), QStringLiteral("warning 程序锁定!")};
    const QString plain = kPassword + "-1";

    QTest::newRow("empty, no password") << "" << "" << "" << QStringList{initial} << "" << "";
    QTest::newRow("one empty, no password") << "" << kPassword << "" << QStringList{initial} << "" << "";
    QTest::newRow("empty, a password stored") << plain << "" << "" << QStringList{correct} << "1" << kPassword;
    // With no password stored, both fields must be filled and equal. Ab3x9 against Zz111 brings
    // the same request as empty fields, and nothing is stored.
    QTest::newRow("first password, fields differ") << "" << kPassword << kOther << QStringList{initial} << "" << "";
    QTest::newRow("first password") << "" << kPassword << kPassword << locked << "0" << kPassword;
    QTest::newRow("lock with the password") << plain << kPassword << kPassword << locked << "0" << kPassword;
    // Two equal fields are not enough once a password is stored: they are compared with it as
    // well.
    QTest::newRow("wrong password twice") << plain << kOther << kOther << QStringList{correct} << "1" << kPassword;
    QTest::newRow("other case") << plain << "ab3x9" << "ab3x9" << QStringList{correct} << "1" << kPassword;
    QTest::newRow("right password, other confirmation") << plain << kPassword << kOther << QStringList{correct} << "1"
                                                        << kPassword;
    // A stored verifier no password could pass counts as none: the first
    // password replaces it.
    QTest::newRow("first password over a verifier that cannot be read")
        << "$pbkdf2$7$00$11-1" << kPassword << kPassword << locked << "0" << kPassword;
}

void tst_SettingView::lockSection()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, confirmed);
    QFETCH(QStringList, expected);
    QFETCH(QString, flag);
    QFETCH(QString, password);

    build(stored);
    fill("lineEdit_set", typed);
    fill("lineEdit_set_3", confirmed);
    press("toolButton_set");

    QCOMPARE(events, expected);
    QCOMPARE(PasswordEntry::lockFlag(entry()), flag);
    // With no password expected, matches() must give false, so an empty password does not pass
    // against a missing entry.
    QCOMPARE(PasswordEntry::matches(password, PasswordEntry::passwordPart(entry())), !password.isEmpty());
    QVERIFY(!fileText().contains(kPassword));
    QCOMPARE(switchOn(), flag == QLatin1String("0"));
    // Both fields are emptied after a refusal as well as after a success, so no password stays in
    // them.
    QVERIFY(on<QLineEdit>("lineEdit_set")->text().isEmpty());
    QVERIFY(on<QLineEdit>("lineEdit_set_3")->text().isEmpty());
    // Locking leaves the dialog open. Undoing a lock set here is what closes it, as the next test
    // shows.
    QVERIFY(dialog->isVisible());
}

// The same password is entered three times: it takes off the lock from the start, sets a new one
// and takes that off again. The first and the third both unlock, but the window hears of the third
// alone, because it was the dialog that had closed the window then.
void tst_SettingView::afterALoginTheLockGoesOffSilently()
{
    build(kPassword + "-0");
    // Puts the dialog in the state after a login at start-up: the lock is on in the entry and the
    // switch shows it.
    dialog->setKeyState(true);
    QVERIFY(switchOn());

    auto set = [this](const QString &password) {
        fill("lineEdit_set", password);
        fill("lineEdit_set_3", password);
        press("toolButton_set");
    };
    // The main window is open already: off without a word, the dialog stays.
    set(kPassword);
    QVERIFY(events.isEmpty());
    QVERIFY(!switchOn());
    QCOMPARE(PasswordEntry::lockFlag(entry()), QStringLiteral("1"));
    QVERIFY(dialog->isVisible());

    // Locked here, then unlocked here: the window is told both times.
    set(kPassword);
    QCOMPARE(events, QStringList({"sigKeyState 1", "warning 程序锁定!"}));
    events.clear();
    set(kPassword);
    // Unlocking brings the signal without a box, and the dialog closes.
    QCOMPARE(events, QStringList{"sigKeyState 0"});
    QCOMPARE(PasswordEntry::lockFlag(entry()), QStringLiteral("1"));
    QVERIFY(!dialog->isVisible());
}

void tst_SettingView::passwordChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("lock");
    // The old password, the new one and its confirmation, in the order of the names in
    // passwordChange().
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("password");

    const QString off = kPassword + "-1";
    // The lock is looked at before the fields: all three are empty here too, yet the message is
    // about unlocking and not about the old password.
    QTest::newRow("lock on, all empty") << off << true << QStringList{"", "", ""} << "请先解锁,在尝试修改密码!" << kPassword;
    QTest::newRow("all empty") << off << false << QStringList{"", "", ""} << "请输入旧密码!" << kPassword;
    QTest::newRow("no new") << off << false << QStringList{kPassword, "", ""} << "请输入新密码!" << kPassword;
    QTest::newRow("no confirmation") << off << false << QStringList{kPassword, kOther, ""} << "请再输入一次新密码!"
                                     << kPassword;
    // Two things are wrong, the old password and the pair Zz111 and Zz112. The pair is reported,
    // so it is compared before the old password is checked.
    QTest::newRow("differ, old wrong too") << off << false << QStringList{kOther, kOther, "Zz112"}
                                           << "两次输入的新密码不一致!" << kPassword;
    QTest::newRow("old wrong") << off << false << QStringList{kOther, kOther, kOther} << "旧密码错误!" << kPassword;
    // With nothing stored, no old password can be right. A first password is set in the lock
    // section, not here.
    QTest::newRow("no password set yet") << "" << false << QStringList{kOther, kOther, kOther} << "旧密码错误!" << "";
    QTest::newRow("changed") << off << false << QStringList{kPassword, kOther, kOther} << "密码设置成功!" << kOther;
}

void tst_SettingView::passwordChange()
{
    QFETCH(QString, stored);
    QFETCH(bool, lock);
    QFETCH(QStringList, fields);
    QFETCH(QString, box);
    QFETCH(QString, password);

    build(stored);
    // build() turned the switch off, so the row's lock state is set after it.
    dialog->setLockSwitch(lock);
    const char *const names[] = {"lineEdit_old", "lineEdit_new", "lineEdit_confirm"};
    for (int i = 0; i < 3; ++i)
        fill(names[i], fields.at(i));
    press("toolButton_confirm");

    QCOMPARE(events, QStringList{QStringLiteral("warning ") + box});
    const bool changed = box == QStringLiteral("密码设置成功!");
    // After a refusal the entries stay for the user to correct, unlike in the lock section, which
    // empties its fields either way.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(on<QLineEdit>(names[i])->text(), changed ? QString() : fields.at(i));
    if (password.isEmpty()) {
        // A refused change must not create an entry where there was none.
        QVERIFY(entry().isEmpty());
    } else {
        QVERIFY(PasswordEntry::matches(password, PasswordEntry::passwordPart(entry())));
        // Changing the password leaves the lock flag at unlocked.
        QCOMPARE(PasswordEntry::lockFlag(entry()), QStringLiteral("1"));
    }
    QVERIFY(!fileText().contains(kOther));

    // The dialog checks against what it stored last.
    if (changed) {
        // Locking with the new password, in the same dialog, shows that it did not go on comparing
        // with the entry it read when it was built.
        events.clear();
        fill("lineEdit_set", kOther);
        fill("lineEdit_set_3", kOther);
        press("toolButton_set");
        QCOMPARE(events, QStringList({"sigKeyState 1", "warning 程序锁定!"}));
    }
}

void tst_SettingView::anEntryThatCannotBeWrittenChangesNothing()
{
    // The dialog reads the password before the file is taken away. The password check therefore
    // passes, and it is the write that fails.
    build(kPassword + "-1");
    // A folder where the settings file should be: nothing can be written.
    QVERIFY(QFile::remove(AllData::iniFile));
    QVERIFY(QDir().mkpath(AllData::iniFile));
    fill("lineEdit_set", kPassword);
    fill("lineEdit_set_3", kPassword);
    press("toolButton_set");
    // There is no sigKeyState in the list: the window must not close its controls for a lock that
    // was not stored.
    QCOMPARE(events, QStringList{"warning 设置文件无法写入，密码设置未保存!"});
    QVERIFY(!switchOn());

    events.clear();
    fill("lineEdit_old", kPassword);
    fill("lineEdit_new", kOther);
    fill("lineEdit_confirm", kOther);
    press("toolButton_confirm");
    QCOMPARE(events, QStringList{"warning 设置文件无法写入，密码设置未保存!"});
    // The new password stays in its field, so the user can try again without typing it anew.
    QCOMPARE(on<QLineEdit>("lineEdit_new")->text(), kOther);
}

void tst_SettingView::deviceId_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("shown");

    // The number is held within 0 to 255 and shown with three digits, so 300 becomes 255 and 7 is
    // shown as 007.
    QTest::newRow("300") << "300" << 255 << "255";
    QTest::newRow("-5") << "-5" << 0 << "000";
    QTest::newRow("7") << "7" << 7 << "007";
    // The letter is dropped and the digits close up: 4a2 becomes 42.
    QTest::newRow("4a2") << "4a2" << 42 << "042";
    // Not 15, as dropping the dot would give, and not 1 either: the whole entry counts as 0.
    QTest::newRow("1.5") << "1.5" << 0 << "000";
    QTest::newRow("a lone minus") << "-" << 0 << "000";
    QTest::newRow("empty") << "" << 0 << "000";
    QTest::newRow("255") << "255" << 255 << "255";
}

void tst_SettingView::deviceId()
{
    QFETCH(QString, typed);
    QFETCH(int, id);
    QFETCH(QString, shown);

    build(QString());
    // A value that none of the rows leads to, so an edit that was not taken would show.
    AllData::deviceId = 99;
    // Without a link the id is refused, as deviceIdWithoutADevice() checks.
    AllData::deviceLink = SendType{ConnectionKind::Udp, QStringLiteral("192.168.1.100")};
    dialog->showDeviceId();
    QCOMPARE(on<QLineEdit>("lineEdit_device")->text(), QStringLiteral("099"));
    press("toolButton_network");

    // Made after the id was first shown, so it holds what the edit itself sent.
    NoticeSpy notices(dialog.get());
    auto *field = on<QLineEdit>("lineEdit_device");
    field->setFocus();
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(int(AllData::deviceId), id);
    QCOMPARE(on<QLineEdit>("lineEdit_device")->text(), shown);
    // The whole list is compared, so a second notice for the same edit would fail here. It is the
    // same notice for each row, whatever the id.
    QCOMPARE(notices.take(), QList<Notice>{(Notice{QStringLiteral("UI_DEVICE"), 82, TypeNumCH(), -1, TypeNumCH()})});
    QVERIFY(events.isEmpty());
}

void tst_SettingView::deviceIdWithoutADevice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");

    QTest::newRow("another id") << "42" << true;
    QTest::newRow("another id, cleaned") << "4a2" << true;
    QTest::newRow("clamped to another") << "300" << true;
    // The stored id asks for nothing: there is nothing to warn of.
    QTest::newRow("the stored id as shown") << "099" << false;
    QTest::newRow("the stored id") << "99" << false;
    // What counts is the cleaned number: 9x9 becomes 99, the id already stored, so there is
    // nothing to refuse.
    QTest::newRow("the stored id, cleaned") << "9x9" << false;
}

// The id would go nowhere: it is not stored or shown as the device's.
void tst_SettingView::deviceIdWithoutADevice()
{
    QFETCH(QString, typed);
    QFETCH(bool, warned);

    build(QString());
    // No link is set here, unlike in deviceId().
    AllData::deviceId = 99;
    dialog->showDeviceId();
    press("toolButton_network");

    NoticeSpy notices(dialog.get());
    auto *field = on<QLineEdit>("lineEdit_device");
    field->setFocus();
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(int(AllData::deviceId), 99);
    // After the warning the field goes back to the stored id. When the number was the same, the
    // text stays as typed, so 9x9 is still there.
    QCOMPARE(field->text(), warned ? QStringLiteral("099") : typed);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(events, warned ? QStringList{QStringLiteral("warning 设备未连接，设备ID未设置！")} : QStringList());
}

void tst_SettingView::networkSetting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // True when the address was taken. The stored value, the signal and the closing of the dialog
    // all follow from it.
    QTest::addColumn<bool>("closed");

    QTest::newRow("an address") << "10.0.0.25" << "10.0.0.25" << true;
    // Only a whole address is stored; the fields show the stored one again.
    QTest::newRow("an empty octet") << "192..168." << "192.168.1.100" << false;
    QTest::newRow("no octet at all") << "..." << "192.168.1.100" << false;
}

void tst_SettingView::networkSetting()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, closed);

    build(QString());
    press("toolButton_network");
    // split() keeps empty parts, so "192..168." gives "192", "", "168" and "". A row needs exactly
    // three dots, or the loop below would reach past the end or leave a part out.
    const QStringList octets = typed.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        namedChild<QLineEdit>(dialog.get(), QStringLiteral("lineEdit%1").arg(i + 1).toLatin1().constData())->setText(octets.at(i));
    press("pushButton_setting");

    QCOMPARE(AllData::deviceIp, stored);
    QCOMPARE(on<IpAddrView>("widget_ip")->getIP(), closed ? typed : stored);
    QString file;
    // The text stays empty when the key is missing, which is what a refused address must leave
    // behind.
    AllData::readIni(AllData::iniFile, QStringLiteral("IP"), file);
    QCOMPARE(file, closed ? stored : QString());
    QCOMPARE(events, closed ? QStringList{QStringLiteral("sigIp ") + stored} : QStringList());
    QCOMPARE(dialog->isVisible(), !closed);
}

// The settings file cannot take the address: neither Setting nor Cancel
// shows an address as the device's that the next start would not find.
void tst_SettingView::anAddressThatCannotBeWrittenChangesNothing()
{
    build(QString());
    // The result is not checked, because without an entry build() writes no file and there may be
    // nothing to remove.
    QFile::remove(AllData::iniFile);
    QVERIFY(QDir().mkpath(AllData::iniFile));
    press("toolButton_network");
    // One dialog serves both buttons, since a failed write leaves it open. Cancel is tried too
    // because it stores an address of its own.
    for (const char *button : {"pushButton_setting", "pushButton_cancel"}) {
        events.clear();
        on<IpAddrView>("widget_ip")->setIP(QStringLiteral("10.0.0.25"));
        press(button);
        QCOMPARE(events, QStringList{"warning 设置文件无法写入，地址未保存!"});
        // The address in memory stays as well: it may change only once the file has taken it, or
        // this run and the next start would disagree.
        QCOMPARE(AllData::deviceIp, QStringLiteral("192.168.1.100"));
        QCOMPARE(on<IpAddrView>("widget_ip")->getIP(), QStringLiteral("192.168.1.100"));
        QVERIFY(dialog->isVisible());
    }
}

void tst_SettingView::cancelRestoresTheDefaultAddress()
{
    build(QString());
    press("toolButton_network");
    // Changes the last octet from 100 to 7, a value that must turn up nowhere afterwards.
    on<QLineEdit>("lineEdit4")->setText(QStringLiteral("7"));
    press("pushButton_cancel");
    QCOMPARE(AllData::deviceIp, QStringLiteral("192.168.1.1"));
    QString file;
    QVERIFY(AllData::readIni(AllData::iniFile, QStringLiteral("IP"), file));
    QCOMPARE(file, QStringLiteral("192.168.1.1"));
    QCOMPARE(on<IpAddrView>("widget_ip")->getIP(), QStringLiteral("192.168.1.1"));
    QCOMPARE(events, QStringList{"sigIp 192.168.1.1"});
    QVERIFY(!dialog->isVisible());
}

// The close button, unlike Cancel, stores nothing and sends nothing: the password fields are
// emptied and the address goes back to the one in AllData.
void tst_SettingView::closeForgetsTheEdits()
{
    build(QString());
    for (const char *field : {"lineEdit_set", "lineEdit_set_3", "lineEdit_old", "lineEdit_new", "lineEdit_confirm"})
        fill(field, kOther);
    on<QLineEdit>("lineEdit2")->setText(QStringLiteral("0"));
    press("toolButton_close");
    for (const char *field : {"lineEdit_set", "lineEdit_set_3", "lineEdit_old", "lineEdit_new", "lineEdit_confirm"})
        QVERIFY(on<QLineEdit>(field)->text().isEmpty());
    QCOMPARE(on<IpAddrView>("widget_ip")->getIP(), QStringLiteral("192.168.1.100"));
    QVERIFY(!QFile::exists(AllData::iniFile));
    QVERIFY(events.isEmpty());
    QVERIFY(!dialog->isVisible());
}

void tst_SettingView::lockedProgramKeepsTheNetworkPage()
{
    build(QString());
    auto *network = on<QWidget>("widget_newwork");
    QVERIFY(network->isEnabled());
    fill("lineEdit_set", kPassword);
    fill("lineEdit_set_3", kPassword);
    press("toolButton_set");

    // Locked here: the device id and the address cannot be changed.
    QVERIFY(!network->isEnabled());
    // A widget is disabled along with its parent, so these checks show that the controls really
    // lie inside the page.
    QVERIFY(!on<QLineEdit>("lineEdit_device")->isEnabled());
    QVERIFY(!on<QLineEdit>("lineEdit1")->isEnabled());
    QVERIFY(!on<QPushButton>("pushButton_setting")->isEnabled());
    NoticeSpy notices(dialog.get());
    // A disabled field takes no keys, so the signal is sent by hand. Even then the dialog must not
    // send the id.
    emit on<QLineEdit>("lineEdit_device")->editingFinished();
    QTest::mouseClick(on<QPushButton>("pushButton_cancel"), Qt::LeftButton);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(AllData::deviceIp, QStringLiteral("192.168.1.100"));
    // The password section has to stay open, or the lock could not be taken off again.
    QVERIFY(on<QWidget>("widget_setting")->isEnabled());

    // Unlocked: the page works again, the separators stay disabled.
    fill("lineEdit_set", kPassword);
    fill("lineEdit_set_3", kPassword);
    press("toolButton_set");
    QVERIFY(network->isEnabled());
    // The separators were disabled in their own right, so enabling the page around them does not
    // enable them.
    QVERIFY(!on<QLineEdit>("doc1")->isEnabled());

    // Unlocked by the start-up login, the program is open: so is the page.
    dialog->setKeyState(true);
    // setKeyState(true) turns the switch on, yet the page stays open. Whether the page closes
    // depends on a lock set in the dialog, not on the switch.
    QVERIFY(network->isEnabled());
}

void tst_SettingView::sideButtonsSwitchPages()
{
    build(QString());
    auto *pages = on<QStackedWidget>("stackedWidget_setting");
    QCOMPARE(pages->currentIndex(), 0);
    // The label with the background marks the chosen page: label_1 for the first and label_2 for
    // the second, while the other has no style.
    QCOMPARE(on<QLabel>("label_1")->styleSheet(), QStringLiteral("background-color: rgb(84, 84, 84);"));
    QVERIFY(on<QLabel>("label_2")->styleSheet().isEmpty());

    // A press on the icon or the caption reaches the side button.
    QWidget *caption = on<QToolButton>("toolButton_network")->findChild<QLabel *>();
    QVERIFY(caption);
    // The caption's geometry is given in the button's coordinates, so its centre is a point of the
    // button that the label covers.
    QTest::mouseClick(on<QToolButton>("toolButton_network"), Qt::LeftButton, {}, caption->geometry().center());
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(on<QLabel>("label_1")->styleSheet().isEmpty());
    QCOMPARE(on<QLabel>("label_2")->styleSheet(), QStringLiteral("background-color: rgb(84, 84, 84);"));
    QVERIFY(on<QToolButton>("toolButton_network")->styleSheet().contains(QLatin1String("rgb(84, 84, 84)")));
    QVERIFY(on<QToolButton>("toolButton_system")->styleSheet().contains(QLatin1String("rgb(63, 63, 63)")));

    // The page chosen stays when the dialog closes and opens again.
    press("toolButton_close");
    dialog->show();
    QCOMPARE(pages->currentIndex(), 1);
    press("toolButton_system");
    QCOMPARE(pages->currentIndex(), 0);
}

QTEST_MAIN(tst_SettingView)
#include "tst_settingview.moc"
