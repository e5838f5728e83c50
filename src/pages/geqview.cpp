#include "geqview.h"

#include "standincalls.h"

GeqView::GeqView(QWidget *parent)
    : QWidget(parent)
{
}

void GeqView::refreshView(TypeNumCH ch)
{
    StandInCalls::record(this, "refreshView");
    currentCh = ch;
}

void GeqView::refreshLinkButtons()
{
    StandInCalls::record(this, "refreshLinkButtons");
}

void GeqView::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}
