/*
 * Runs the settings dialog in two stages: the constructor reads the stored lock entry, and the
 * widgets are built when the dialog is first shown. Until then the lock state and the device id
 * live in plain members, which setUpForm() brings to the screen. Lock and address changes are
 * written to storage first and only then shown and signalled, so a failed write leaves the current
 * state standing. The device id and address are shared records, read and written under
 * RecordsLock.
 */
#include "settingview.h"
#include "ui_settingview.h"

#include "alldata.h"
#include "compositebutton.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "logging.h"
#include "messageboxes.h"
#include "pagenotice.h"
#include "passwordentry.h"
#include "passwordfield.h"
#include "switchbutton.h"
#include "uilog.h"

#include <QColor>
#include <QLabel>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// The values are also the page indexes of stackedWidget_setting, so they must follow the order of
// the pages in the form.
enum Page : int { PasswordPage = 0, NetworkPage = 1 };

// The id selector keeps the style on the button itself; styleSideButton() puts the object name in
// place of %1.
const char *const kSideIdle = "QToolButton#%1{background-color: rgb(63, 63, 63); border: none; border-radius: 5px;}";
const char *const kSideSelected =
    "QToolButton#%1{background-color: rgb(84, 84, 84); border: none;"
    " border-top-left-radius: 5px; border-bottom-left-radius: 5px;"
    " border-top-right-radius: 0px; border-bottom-right-radius: 0px;}";
const char *const kConnector = "background-color: rgb(84, 84, 84);";
// The icon inside a side button takes no frame from the body's tool buttons.
const QString kSideIcon = QStringLiteral("background-color: transparent; border: none;");

// The body's look, given when the dialog is first shown: polishing the
// pages' widgets under it is most of the dialog's cost, and start-up need
// not pay it.
const char *const kBodyStyle =
    "#widget{background-color: rgb(38, 38, 38);}"
    "QLabel{color: rgb(255, 255, 255);}"
    "QLineEdit, QToolButton{border: 1px solid black; background-color: rgba(20, 20, 20, 150);"
    " color: rgb(255, 255, 255);}"
    "#stackedWidget_setting, #stackedWidget_settingPage1, #page{background-color: rgb(84, 84, 84);}"
    "#widget_setting{background-color: rgb(0, 0, 0);}"
    "#widget_change{background-color: rgb(38, 38, 38); border: 20px solid black;}"
    "#widget_newwork{background-color: rgb(4, 4, 4);}"
    "#widget_ip{background-color: rgb(38, 38, 38); color: rgb(255, 255, 255);}";

const QString kDefaultIp = QStringLiteral("192.168.1.1");

void styleSideButton(QWidget *button, bool selected)
{
    button->setStyleSheet(QString::fromLatin1(selected ? kSideSelected : kSideIdle).arg(button->objectName()));
}

} // namespace

SettingView::SettingView(QWidget *parent)
    : FramelessDialog(parent, Qt::WindowModal, Frameless::BorderOff::Never)
{
    // The lock's entry is read (and a plain one made a verifier) at once;
    // the form follows when the dialog is first shown.
    readPasswordEntry();
    deferForm();
}

// The order matters: setupUi() creates the widgets that everything after it uses, and both
// composite buttons must exist before retranslateTexts() runs, as it dereferences them.
void SettingView::setUpForm()
{
    ui = new Ui::SettingView;
    ui->setupUi(this);
    EntryField::bindNamedSlots(this);

    selectPage(PasswordPage);
    // The switch only shows the lock state; the Set buttons change it.
    ui->widget_sw->setEnabled(false);
    ui->widget_sw->setBgColor(QColor(128, 128, 128), QColor(209, 233, 255));

    CreateSysBtn();
    CreateNetBtn();

    for (QLineEdit *field : {ui->lineEdit_set, ui->lineEdit_set_3, ui->lineEdit_old, ui->lineEdit_new,
                             ui->lineEdit_confirm})
        preparePasswordField(field);

    // Catches up with what was set before the form existed: setSwitch() and showDeviceId() only
    // stored their values then.
    showSwitch();
    showStoredAddress();
    // While no id has been read, shownId is -1 and the field keeps the form's own text.
    if (shownId >= 0)
        showIdField();
    ui->widget->setStyleSheet(QLatin1String(kBodyStyle));
}

// The address is copied under the lock and shown after its release, so the records are not held
// during widget work.
void SettingView::showStoredAddress()
{
    QString ip;
    {
        RecordsLock lock;
        ip = AllData::deviceIp;
    }
    ui->widget_ip->setIP(ip);
}

// The child widgets still exist here, since the base class deletes them after this body. ui holds
// only pointers to them, and is null if the dialog was never shown.
SettingView::~SettingView()
{
    EntryField::detachChildren(this);
    delete ui;
}

void SettingView::CreateSysBtn()
{
    systemButton = std::make_unique<CompositeButton>(ui->toolButton_system, QStringLiteral(":/img/image/Lock.png"),
                                                     QT_TRANSLATE_NOOP("QLabel", "System Password"), Qt::AlignCenter, 0);
    systemButton->setMargins(8, 0, 0, 0);
    systemButton->icon()->setStyleSheet(kSideIcon);
}

void SettingView::CreateNetBtn()
{
    networkButton = std::make_unique<CompositeButton>(ui->toolButton_network, QStringLiteral(":/img/image/IP.png"),
                                                      QT_TRANSLATE_NOOP("QLabel", "Network"), Qt::AlignCenter, 0);
    networkButton->setMargins(8, 0, 48, 0);
    networkButton->icon()->setStyleSheet(kSideIcon);
}

// Each of the first three cases leaves password empty, which the rest of the dialog takes as no
// password set.
void SettingView::readPasswordEntry()
{
    // The password is never logged, only whether there is one.
    const QString entry = PasswordEntry::read();
    if (entry.isEmpty()) {
        KT_CLOG(lcUi) << "密码路径或键值为空";
    } else if (!PasswordEntry::hasSeparator(entry) || PasswordEntry::passwordPart(entry).isEmpty()) {
        KT_CLOG(lcUi) << "密码为空";
    } else if (!PasswordEntry::canMatch(PasswordEntry::passwordPart(entry))) {
        // No password could pass it: as good as none.
        KT_WARN() << "password entry holds a verifier that cannot be read";
    } else {
        password = PasswordEntry::passwordPart(entry);
        KT_CLOG(lcUi) << "密码不为空";
    }
    // On whenever a usable password was read; setLockSwitch() or setKeyState() can change it
    // later.
    setSwitch(!password.isEmpty());
}

// May be called before the form exists; the value is then only kept, and setUpForm() shows it.
void SettingView::setSwitch(bool on)
{
    lockOn = on;
    if (ui)
        showSwitch();
}

void SettingView::showSwitch()
{
    ui->widget_sw->setChecked(lockOn);
    // While the program is locked only the password page works.
    ui->widget_newwork->setEnabled(!programLocked());
}

// Leaves keyState alone, so switching on while it is false makes programLocked() true.
void SettingView::setLockSwitch(bool on)
{
    setSwitch(on);
}

void SettingView::setKeyState(bool state)
{
    // Set before setSwitch(), whose redraw reads both flags. With true, the switch shows on and
    // the network page stays enabled; with false, the lock counts as off.
    keyState = state;
    setSwitch(state);
}

// The id is remembered even without a form, so that setUpForm() can fill the field later.
void SettingView::showDeviceId()
{
    {
        RecordsLock lock;
        shownId = AllData::deviceId;
    }
    if (formReady())
        showIdField();
}

// Pads with zeros to three digits: 7 becomes "007".
void SettingView::showIdField()
{
    ui->lineEdit_device->setText(QStringLiteral("%1").arg(shownId, 3, 10, QLatin1Char('0')));
}

void SettingView::selectPage(int index)
{
    const bool system = index == PasswordPage;
    ui->label_1->setStyleSheet(system ? QLatin1String(kConnector) : QString());
    ui->label_2->setStyleSheet(system ? QString() : QLatin1String(kConnector));
    styleSideButton(ui->toolButton_system, system);
    styleSideButton(ui->toolButton_network, !system);
    ui->stackedWidget_setting->setCurrentIndex(index);
}

void SettingView::on_toolButton_system_clicked()
{
    selectPage(PasswordPage);
}

void SettingView::on_toolButton_network_clicked()
{
    selectPage(NetworkPage);
}

void SettingView::warn(const QString &text)
{
    MessageBoxes::warning(this, windowTitle(), text);
}

// Typed text goes to writeNew() and an existing verifier to writeStored(); mixing them up would
// treat a verifier as a password or the reverse. The member password always takes what was
// written, not what was passed in.
bool SettingView::storeEntry(const QString &typedOrStored, const QString &flag, Source source)
{
    // Kept apart from password because callers pass that member by reference; it stays intact
    // until the write has succeeded.
    QString written;
    const bool stored = source == Typed ? PasswordEntry::writeNew(typedOrStored, flag, &written)
                                        : PasswordEntry::writeStored(typedOrStored, flag, &written);
    if (stored) {
        password = written;
        return true;
    }
    // The next start would not know of it: nothing changes now either.
    warn(QLabel::tr("设置文件无法写入，密码设置未保存!"));
    return false;
}

void SettingView::on_toolButton_set_clicked()
{
    switchLock(ui->lineEdit_set->text(), ui->lineEdit_set_3->text());
    // Runs after every outcome of switchLock(), so no typed password stays in the fields.
    for (QLineEdit *field : {ui->lineEdit_set, ui->lineEdit_set_3}) {
        field->clear();
        field->clearFocus();
    }
}

// With the lock off and no password stored, two equal entries become the first password. In other
// cases both entries must agree and match the stored verifier, and the lock then changes to its
// opposite state.
void SettingView::switchLock(const QString &typed, const QString &confirmed)
{
    // Taken once, before a first password is stored, and also picks the refusal text: ask for the
    // right password, or for an initial one.
    const bool stored = !password.isEmpty();
    const QString refusal = stored ? QLabel::tr("请输入正确的密码!") : QLabel::tr("请设置初始密码，并确认密码!");
    if (typed.isEmpty() || confirmed.isEmpty()) {
        warn(refusal);
        return;
    }
    if (!lockOn && !stored && typed == confirmed) {
        // The first password locks the program at once.
        if (!storeEntry(typed, PasswordEntry::LockOn, Typed))
            return;
        setSwitch(true);
        emit sigKeyState(true);
        warn(QLabel::tr("程序锁定!"));
        return;
    }
    if (typed != confirmed || !PasswordEntry::matches(typed, password)) {
        warn(refusal);
        return;
    }
    if (!lockOn) {
        // Only the flag changes: the same verifier is written back, so the password stays valid.
        if (!storeEntry(password, PasswordEntry::LockOn, Stored))
            return;
        setSwitch(true);
        emit sigKeyState(true);
        warn(QLabel::tr("程序锁定!"));
        return;
    }
    if (!storeEntry(password, PasswordEntry::LockOff, Stored))
        return;
    // Unlocked by the start-up login: the main window is open already.
    const bool lockedHere = !keyState;
    // Cleared before setSwitch() redraws from both flags; lockedHere keeps the old answer. With
    // keyState false, a later lock from this dialog makes programLocked() true.
    keyState = false;
    setSwitch(false);
    // Only a lock that held the main window needs the signal. After a start-up login the dialog
    // just stays open with the switch off.
    if (lockedHere) {
        emit sigKeyState(false);
        close();
    }
}

// The first failed check reports and ends the attempt, leaving the fields as typed. The lock must
// be off, which is why the new entry is written with LockOff. If writing fails, storeEntry() has
// already warned, so there is no final else.
void SettingView::on_toolButton_confirm_clicked()
{
    const QString oldText = ui->lineEdit_old->text();
    const QString newText = ui->lineEdit_new->text();
    const QString confirmText = ui->lineEdit_confirm->text();
    if (lockOn) {
        warn(QLabel::tr("请先解锁,在尝试修改密码!"));
    } else if (oldText.isEmpty()) {
        warn(QLabel::tr("请输入旧密码!"));
    } else if (newText.isEmpty()) {
        warn(QLabel::tr("请输入新密码!"));
    } else if (confirmText.isEmpty()) {
        warn(QLabel::tr("请再输入一次新密码!"));
    } else if (newText != confirmText) {
        warn(QLabel::tr("两次输入的新密码不一致!"));
    } else if (!PasswordEntry::matches(oldText, password)) {
        warn(QLabel::tr("旧密码错误!"));
    } else if (storeEntry(confirmText, PasswordEntry::LockOff, Typed)) {
        warn(QLabel::tr("密码设置成功!"));
        for (QLineEdit *field : {ui->lineEdit_old, ui->lineEdit_new, ui->lineEdit_confirm})
            field->clear();
    }
}

void SettingView::on_toolButton_close_clicked()
{
    for (QLineEdit *field : {ui->lineEdit_set, ui->lineEdit_set_3, ui->lineEdit_old, ui->lineEdit_new,
                             ui->lineEdit_confirm})
        field->clear();
    // An address edited but not stored is dropped, so the next opening does not show it as the
    // device's.
    showStoredAddress();
    close();
}

void SettingView::on_lineEdit_device_editingFinished()
{
    // Clearing the focus or opening a message below can end the editing a second time; the flag
    // makes that nested call return at once.
    if (finishingDeviceId || programLocked())
        return;
    // Resets the flag on every way out, the early returns included.
    QScopedValueRollback<bool> once(finishingDeviceId, true);
    bool ok = false;
    const int typed = AllData::numericText(ui->lineEdit_device->text()).toInt(&ok, 10);
    // Text that does not parse counts as 0, and a parsed 300 becomes 255, so the cast to quint8
    // below loses nothing.
    const int id = ok ? qBound(0, typed, 255) : 0;
    // Without a device the id would go nowhere: the field shows the stored one
    // again. The stored id itself asks for nothing, so there is nothing to warn of.
    if (!AllData::connected()) {
        // Copied in its own scope so that the lock is released before the field is redrawn and the
        // message opens.
        quint8 stored = 0;
        {
            RecordsLock lock;
            stored = AllData::deviceId;
        }
        if (id == stored)
            return;
        ui->lineEdit_device->clearFocus();
        showDeviceId();
        warn(QLabel::tr("设备未连接，设备ID未设置！"));
        return;
    }
    {
        RecordsLock lock;
        AllData::deviceId = quint8(id);
    }
    ui->lineEdit_device->clearFocus();
    // Reads the record back, so a typed "7" appears as "007".
    showDeviceId();
    // The notice carries only its kind: the new id must already be in the records when it goes
    // out.
    MessageCtl msg;
    msg.kind = KindDeviceId;
    notifyChange(this, Tag::Device, msg);
}

void SettingView::on_pushButton_setting_clicked()
{
    if (programLocked())
        return;
    // Only a whole address is stored; anything else puts the stored one back.
    const QString address = ui->widget_ip->completeAddress();
    if (address.isEmpty()) {
        showStoredAddress();
        return;
    }
    if (!storeAddress(address))
        return;
    // Sent only after storing succeeded, so a receiver finds the same address in the records.
    emit sigIp(address);
    close();
    KT_CLOG(lcUi) << address;
}

bool SettingView::storeAddress(const QString &address)
{
    // The settings file first: an address it cannot keep is not shown as
    // the device's either, and the fields show the stored one again.
    if (!AllData::writeIni(AllData::iniFile, QStringLiteral("IP"), address)) {
        showStoredAddress();
        warn(QLabel::tr("设置文件无法写入，地址未保存!"));
        return false;
    }
    // Taken only after the file is written, and not on the failure path, where showStoredAddress()
    // takes the lock itself. It covers the log line too, which reads the old address.
    RecordsLock lock;
    KT_CLOG(lcUi) << AllData::deviceIp << "->" << address;
    AllData::deviceIp = address;
    return true;
}

// Does more than drop the edits: the default address is stored and announced like one that was
// typed in.
void SettingView::on_pushButton_cancel_clicked()
{
    if (programLocked())
        return;
    if (!storeAddress(kDefaultIp))
        return;
    // storeAddress() changes the fields only on failure, so the new address is put into them here.
    ui->widget_ip->setIP(kDefaultIp);
    emit sigIp(kDefaultIp);
    close();
}

// The table holds the untranslated source texts, so it can be applied again after each language
// change. It needs the form, because it reads the widgets through ui.
void SettingView::retranslateTexts()
{
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Setting")},
        {ui->label_setting, QT_TRANSLATE_NOOP("QLabel", "Password Setting")},
        {ui->label_switch, QT_TRANSLATE_NOOP("QLabel", "Password On")},
        {ui->label_off, QT_TRANSLATE_NOOP("QLabel", "Off")},
        {ui->label_on, QT_TRANSLATE_NOOP("QLabel", "On")},
        {ui->label_password, QT_TRANSLATE_NOOP("QLabel", "Password")},
        {ui->label_password_3, QT_TRANSLATE_NOOP("QLabel", "Confirm Password")},
        {ui->toolButton_set, QT_TRANSLATE_NOOP("QLabel", "Set")},
        {ui->label_change, QT_TRANSLATE_NOOP("QLabel", "Password Change")},
        {ui->label_old, QT_TRANSLATE_NOOP("QLabel", "Old Password")},
        {ui->label_new, QT_TRANSLATE_NOOP("QLabel", "New Password")},
        {ui->label_confirm, QT_TRANSLATE_NOOP("QLabel", "Confirm New Password")},
        {ui->toolButton_confirm, QT_TRANSLATE_NOOP("QLabel", "Set")},
        {ui->label_device, QT_TRANSLATE_NOOP("QLabel", "Device Id:")},
        {ui->label_ip, QT_TRANSLATE_NOOP("QLabel", "Ip Address:")},
        {ui->pushButton_setting, QT_TRANSLATE_NOOP("QLabel", "Setting")},
        {ui->pushButton_cancel, QT_TRANSLATE_NOOP("QLabel", "Cancel")},
    });
    // The side buttons got their source texts when they were created, so they are not in the
    // table.
    systemButton->retranslate();
    networkButton->retranslate();
}
