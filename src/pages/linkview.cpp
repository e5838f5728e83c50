#include "linkview.h"


LinkView::LinkView(QWidget *parent)
    : QWidget(parent)
{
}

void LinkView::refreshView()
{
}
