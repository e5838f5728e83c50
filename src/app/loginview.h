#pragma once

#include "framelessdialog.h"

#include <QString>

namespace Ui {
class LoginView;
}

// The login window the start-up shows instead of the main window while the
// program lock is on. An accepted password opens the main window; the lock
// stays on for the next start. Its borders resize it only outside the
// normal window state; it blocks no other window.
class LoginView : public FramelessDialog
{
    Q_OBJECT

public:
    explicit LoginView(QWidget *parent = nullptr);
    ~LoginView() override;

    // Reads the lock's settings entry: its password part becomes the one
    // the login is checked against. A missing entry changes nothing.
    void loadPassword();

signals:
    void sigShowMainWindow();
    void sigKeyState(bool unlocked);

protected:
    // Return or Enter in the password field logs in as the button does.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The captions follow the language chosen at start only.
    void retranslate() override {}

private slots:
    void on_pushButton_Login_clicked();

private:
    void applyLanguageTexts();
    void login();

    Ui::LoginView *ui;
    QString storedPassword;
};
