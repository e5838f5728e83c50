#include "settingview.h"

#include "switchbutton.h"

#include <QVBoxLayout>

SettingView::SettingView(QWidget *parent)
    : QWidget(parent)
    , widget_sw(new SwitchButton(this))
{
    widget_sw->setObjectName(QStringLiteral("widget_sw"));
    widget_sw->setFixedSize(60, 30);
    // The switch only shows the lock state; the dialog's buttons change it.
    widget_sw->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(widget_sw);
}

void SettingView::setLockSwitch(bool on)
{
    widget_sw->setChecked(on);
}

void SettingView::showDeviceId()
{
}

void SettingView::setKeyState(bool state)
{
    widget_sw->setChecked(state);
    keyState = state;
}
