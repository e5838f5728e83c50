#include "peqview.h"

#include "standincalls.h"

PeqView::PeqView(QWidget *parent)
    : QWidget(parent)
{
}

void PeqView::refreshView(TypeNumCH ch)
{
    StandInCalls::record(this, "refreshView");
    currentCh = ch;
}

void PeqView::refreshLinkButtons()
{
    StandInCalls::record(this, "refreshLinkButtons");
}

void PeqView::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}
