#include "userpresetview.h"


UserPresetView::UserPresetView(QWidget *parent)
    : QWidget(parent)
{
}

void UserPresetView::refreshView()
{
}
