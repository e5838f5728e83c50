#include "firgraphview.h"


FirGraphView::FirGraphView(QWidget *parent)
    : QWidget(parent)
{
}

void FirGraphView::refreshView(TypeNumCH ch)
{
    if (ch.type != TypeNumCH::Output)
        return;
    currentCh = ch;
}

void FirGraphView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void FirGraphView::onFirSave(QString path)
{
    Q_UNUSED(path)
}
