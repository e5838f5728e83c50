#pragma once

#include <QWidget>

// Login window of the program lock. Its form and the password check are
// still to come; until then start-up never shows it.
class LoginView : public QWidget
{
    Q_OBJECT

public:
    explicit LoginView(QWidget *parent = nullptr);

    void loadPassword();

signals:
    void sigShowMainWindow();
    void sigKeyState(bool unlocked);
};
