#include "gain_view.h"

Gain_View::Gain_View(QWidget *parent)
    : QWidget(parent)
{
}

void Gain_View::refreshView()
{
}

void Gain_View::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void Gain_View::onLevelChange()
{
}

void Gain_View::refreshLinkButtons()
{
}
