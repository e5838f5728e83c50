#include "userpresetview.h"

#include "standincalls.h"

UserPresetView::UserPresetView(QWidget *parent)
    : QWidget(parent)
{
}

void UserPresetView::refreshView()
{
    StandInCalls::record(this, "refreshView");
}
