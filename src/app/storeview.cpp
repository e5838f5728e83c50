#include "storeview.h"

#include "standincalls.h"

StoreView::StoreView(QWidget *parent)
    : QWidget(parent)
{
}

void StoreView::refreshView()
{
    StandInCalls::record(this, "refreshView");
}
