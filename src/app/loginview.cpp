/*
 * Compares the typed password with the stored one and, on a match, announces the unlock and asks
 * for the main window. The button and the Return key both end in login(), which uses
 * storedPassword as loadPassword last read it. The captions are set once, in the constructor.
 */
#include "loginview.h"
#include "ui_loginview.h"

#include "alldata.h"
#include "appinfo.h"
#include "entryfield.h"
#include "messageboxes.h"
#include "passwordentry.h"
#include "passwordfield.h"

#include <QKeyEvent>
#include <QLabel>

LoginView::LoginView(QWidget *parent)
    : FramelessDialog(parent, Qt::NonModal, Frameless::BorderOff::WhileNormal)
    , ui(new Ui::LoginView)
{
    ui->setupUi(this);
    setWindowTitle(AppInfo::title);
    ui->lineEdit_password->installEventFilter(this);
    ui->lineEdit_password->setFocus();
    preparePasswordField(ui->lineEdit_password);
    loadPassword();
    applyLanguageTexts();
    initFrame();
}

LoginView::~LoginView()
{
    // Has to run before ui is deleted, while the child fields still exist.
    EntryField::detachChildren(this);
    delete ui;
}

void LoginView::loadPassword()
{
    const QString entry = PasswordEntry::read();
    if (!entry.isEmpty())
        storedPassword = PasswordEntry::passwordPart(entry);
}

void LoginView::applyLanguageTexts()
{
    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    const bool english = language == 1;
    ui->label_title->setText(english ? QStringLiteral("Login In") : QStringLiteral("登录界面"));
    ui->pushButton_Login->setText(english ? QStringLiteral("Login") : QStringLiteral("登录"));
}

bool LoginView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lineEdit_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key press is not consumed: it still goes on to the base class after the login.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            login();
    }
    return FramelessDialog::eventFilter(watched, event);
}

void LoginView::on_pushButton_Login_clicked()
{
    login();
}

void LoginView::login()
{
    const QString typed = ui->lineEdit_password->text();
    if (typed.isEmpty()) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("请输入密码!"));
        ui->lineEdit_password->clear();
        return;
    }
    if (!PasswordEntry::matches(typed, storedPassword)) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("密码错误!"));
        ui->lineEdit_password->clear();
        return;
    }
    // The lock stays on: the next start asks again.
    PasswordEntry::writeStored(storedPassword, PasswordEntry::LockOn);
    // The key state goes first, so the bridge has passed it to the main window before that window
    // is shown and starts to connect.
    emit sigKeyState(true);
    emit sigShowMainWindow();
    close();
    ui->lineEdit_password->clear();
}
