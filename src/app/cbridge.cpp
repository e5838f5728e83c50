#include "cbridge.h"

#include "alldata.h"
#include "appinfo.h"
#include "controlcore.h"
#include "loginview.h"
#include "applog.h"
#include "mainwindow.h"
#include "passwordentry.h"
#include "protocolwiring.h"

CBridge::CBridge(QObject *parent)
    : QObject(parent)
{
    {
        RecordsLock lock;
        AllData::appTitle = AppInfo::title;
        AllData::appVersion = AppInfo::version;
    }
    // The core moves itself to a thread of its own.
    controlCore = new ControlCore(nullptr);
    mainWindow = new MainWindow(nullptr);
    loginView = new LoginView(nullptr);
    initConnect();
    showStartWindow();
}

CBridge::~CBridge()
{
    delete controlCore;   // stops and joins its thread first
}

void CBridge::initConnect()
{
    connectProtocol(mainWindow, controlCore);
    connect(loginView, &LoginView::sigShowMainWindow, this, &CBridge::onShowMainWindow);
    connect(loginView, &LoginView::sigKeyState, this, &CBridge::onKeyStateMainWindow);
    connect(this, &CBridge::sigKeyState, mainWindow, &MainWindow::setKeySetting);
}

void CBridge::showStartWindow()
{
    const QString entry = PasswordEntry::read();
    if (entry.isEmpty()) {
        showMainWindow();
        return;
    }
    const QString flag = PasswordEntry::lockFlag(entry);
    KT_CLOG(lcApp) << "测试密码登陆界面" << flag;
    if (flag == PasswordEntry::LockOff) {
        showMainWindow();
        return;
    }
    // An entry without a flag, or with no password part or a verifier that
    // cannot be read (no login could ever pass it), counts as no password
    // at all.
    const QString part = PasswordEntry::passwordPart(entry);
    const bool usable = PasswordEntry::canMatch(part);
    if (!usable && !part.isEmpty())
        KT_WARN() << "password entry holds a verifier that cannot be read: cleared, the program starts unlocked";
    if (flag.isEmpty() || !usable) {
        PasswordEntry::clear();
        showMainWindow();
        return;
    }
    // The lock is on: the main window waits for the login.
    loginView->resize(350, 350);
    loginView->show();
    loginView->loadPassword();
    loginView->raise();
}

void CBridge::showMainWindow()
{
    mainWindow->showMaximized();
    mainWindow->show();
    mainWindow->onConnect();
}

void CBridge::onShowMainWindow()
{
    if (mainWindow)
        showMainWindow();
}

void CBridge::onKeyStateMainWindow(bool state)
{
    emit sigKeyState(state);
}

void CBridge::setTranslator(QTranslator *translator)
{
    if (mainWindow)
        mainWindow->setTranslator(translator);
}
