#include "deqview.h"


DeqView::DeqView(QWidget *parent)
    : QWidget(parent)
{
}

void DeqView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
}

void DeqView::refreshLinkButtons()
{
}

void DeqView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void DeqView::onDeq_ButtonObj(int b)
{
    band = b;
}
