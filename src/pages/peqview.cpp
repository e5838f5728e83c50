#include "peqview.h"


PeqView::PeqView(QWidget *parent)
    : QWidget(parent)
{
}

void PeqView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
}

void PeqView::refreshLinkButtons()
{
}

void PeqView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}
