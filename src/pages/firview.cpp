#include "firview.h"

#include "standincalls.h"

FirView::FirView(QWidget *parent)
    : QWidget(parent)
{
}

void FirView::refreshView(TypeNumCH ch)
{
    StandInCalls::record(this, "refreshView");
    currentCh = ch;
}
