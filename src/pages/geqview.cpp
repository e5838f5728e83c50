#include "geqview.h"


GeqView::GeqView(QWidget *parent)
    : QWidget(parent)
{
}

void GeqView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
}

void GeqView::refreshLinkButtons()
{
}

void GeqView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}
