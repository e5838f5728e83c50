#include "delay_view.h"

#include "standincalls.h"

Delay_View::Delay_View(QWidget *parent)
    : QWidget(parent)
{
}

void Delay_View::refreshView()
{
    StandInCalls::record(this, "refreshView");
}

void Delay_View::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}

void Delay_View::refreshLinkButtons()
{
    StandInCalls::record(this, "refreshLinkButtons");
}
