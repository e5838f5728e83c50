#include "linkview.h"

#include "standincalls.h"

LinkView::LinkView(QWidget *parent)
    : QWidget(parent)
{
}

void LinkView::refreshView()
{
    StandInCalls::record(this, "refreshView");
}
