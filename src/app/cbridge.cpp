#include "cbridge.h"

#include "alldata.h"
#include "appinfo.h"
#include "communicationexecute.h"
#include "controlcore.h"
#include "loginview.h"
#include "mainwindow.h"
#include "phsenddatahandle.h"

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

void CBridge::initConnect()
{
    // Links between threads are queued: the worker, the send queue and the
    // core each run on a thread of their own.
    CommunicationExecute *worker = CommunicationExecute::getInstance();
    PHSendDatahandle *sendQueue = PHSendDatahandle::getInstance();

    connect(worker, &CommunicationExecute::sigDeviceStatus, mainWindow, &MainWindow::onDeviceStatus);
    connect(worker, &CommunicationExecute::sigWriteTimeout, mainWindow, &MainWindow::onDeviceTimeout);
    connect(worker, &CommunicationExecute::sigReadyRead, controlCore, &ControlCore::onReadyRead);
    connect(mainWindow, &MainWindow::sigDataChange, controlCore, &ControlCore::onMessageHandle);
    connect(mainWindow, &MainWindow::sigClose, worker, &CommunicationExecute::Close);
    // The main window's own frames take the core's road to the send queue.
    connect(mainWindow, &MainWindow::sigDisposeData, controlCore, &ControlCore::sigDisposeData);
    connect(mainWindow, &MainWindow::Init, worker, &CommunicationExecute::onDeviceInit);
    connect(controlCore, &ControlCore::sigDataChange, mainWindow, &MainWindow::onMessageHandle);
    connect(controlCore, &ControlCore::sigDisposeData, sendQueue, &PHSendDatahandle::onDisposeData);
    connect(controlCore, &ControlCore::sigConnectIconState, mainWindow, &MainWindow::ConnectIconState);
    connect(controlCore, &ControlCore::sigModeChange, mainWindow, &MainWindow::ModeChange);
    connect(loginView, &LoginView::sigShowMainWindow, this, &CBridge::onShowMainWindow);
    connect(controlCore, &ControlCore::sigMessageData, mainWindow, &MainWindow::onMessageHandle);
    connect(controlCore, &ControlCore::sigDetectionTimer, mainWindow, &MainWindow::onDetectionTimer);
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
