#include "firgraphview.h"

#include "standincalls.h"

FirGraphView::FirGraphView(QWidget *parent)
    : QWidget(parent)
{
}

void FirGraphView::refreshView(TypeNumCH ch)
{
    StandInCalls::record(this, "refreshView");
    if (ch.type != TypeNumCH::Output)
        return;
    currentCh = ch;
}

void FirGraphView::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}

void FirGraphView::onFirSave(QString path)
{
    Q_UNUSED(path)
}
