#include "storeview.h"


StoreView::StoreView(QWidget *parent)
    : QWidget(parent)
{
}

void StoreView::refreshView()
{
}
