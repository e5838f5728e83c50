#include "delay_view.h"


Delay_View::Delay_View(QWidget *parent)
    : QWidget(parent)
{
}

void Delay_View::refreshView()
{
}

void Delay_View::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void Delay_View::refreshLinkButtons()
{
}
