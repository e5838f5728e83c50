#include "signalgenview.h"

#include "standincalls.h"

SignalGenView::SignalGenView(QWidget *parent)
    : QWidget(parent)
{
}

void SignalGenView::refreshView()
{
    StandInCalls::record(this, "refreshView");
}
