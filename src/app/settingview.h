#pragma once

#include "consolepage.h"

#include <QWidget>

class SwitchButton;

// Settings dialog (password lock, device id, device address). For now it
// holds the lock switch that the main window and the start-up login set; the
// password, device id and address pages are still to come.
class SettingView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit SettingView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    // Sets the lock switch only, without telling anybody.
    void setLockSwitch(bool on);
    void showDeviceId();
    void refreshView() override { showDeviceId(); }

public slots:
    // The start-up login unlocked the program although the lock stays on.
    void setKeyState(bool state);

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    void sigIp(QString ip);
    void sigKeyState(bool locked);

private:
    bool keyState = false;
    SwitchButton *widget_sw;
};
