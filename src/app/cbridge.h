#pragma once

#include <QObject>

class ControlCore;
class LoginView;
class MainWindow;
class QTranslator;

// Composition root: creates the windows and wires them to each other and to
// the protocol core and the communication workers. The windows live until the
// process ends; destroying the bridge stops the protocol core's thread, so
// its heartbeat cannot touch the records or the send queue while the
// application object and the shared tables are torn down.
class CBridge : public QObject
{
    Q_OBJECT

public:
    explicit CBridge(QObject *parent = nullptr);
    ~CBridge() override;

    // Hands the application's translator to the main window, which installs it.
    void setTranslator(QTranslator *translator);

signals:
    void sigKeyState(bool state);

public slots:
    void onShowMainWindow();
    void onKeyStateMainWindow(bool state);

private:
    void initConnect();
    // The login while the program lock is on, else the main window.
    void showStartWindow();
    void showMainWindow();

    MainWindow *mainWindow = nullptr;
    ControlCore *controlCore = nullptr;
    LoginView *loginView = nullptr;
};
