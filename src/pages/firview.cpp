#include "firview.h"


FirView::FirView(QWidget *parent)
    : QWidget(parent)
{
}

void FirView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
}
