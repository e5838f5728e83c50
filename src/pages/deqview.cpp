#include "deqview.h"

#include "standincalls.h"

DeqView::DeqView(QWidget *parent)
    : QWidget(parent)
{
}

void DeqView::refreshView(TypeNumCH ch)
{
    StandInCalls::record(this, "refreshView");
    currentCh = ch;
}

void DeqView::refreshLinkButtons()
{
    StandInCalls::record(this, "refreshLinkButtons");
}

void DeqView::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}

void DeqView::onDeq_ButtonObj(int b)
{
    band = b;
}
