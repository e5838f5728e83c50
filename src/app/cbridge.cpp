#include "cbridge.h"

#include "alldata.h"
#include "appinfo.h"
#include "controlcore.h"
#include "loginview.h"
#include "mainwindow.h"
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
    // The program lock decides here between the login and the main window;
    // without it the program starts unlocked.
    showMainWindow();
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
