#include "signalgenview.h"


SignalGenView::SignalGenView(QWidget *parent)
    : QWidget(parent)
{
}

void SignalGenView::refreshView()
{
}
