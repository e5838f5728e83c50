#include "gain_view.h"

#include "standincalls.h"

Gain_View::Gain_View(QWidget *parent)
    : QWidget(parent)
{
}

void Gain_View::refreshView()
{
    StandInCalls::record(this, "refreshView");
}

void Gain_View::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}

void Gain_View::onLevelChange()
{
    StandInCalls::record(this, "onLevelChange");
}

void Gain_View::refreshLinkButtons()
{
    StandInCalls::record(this, "refreshLinkButtons");
}
