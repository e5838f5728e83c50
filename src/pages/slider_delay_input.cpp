/*
 * Binds the four link buttons of an input's delay strip to the shared strip code and emits a press
 * as a signal only when toggleLink returns true.
 */
#include "slider_delay_input.h"
#include "ui_slider_delay_input.h"

#include "entryfield.h"

#include <QButtonGroup>

Slider_Delay_Input::Slider_Delay_Input(QWidget *parent)
    : DelayStrip(parent)
    , ui(new Ui::Slider_Delay_Input)
{
    ui->setupUi(this);
    QButtonGroup *links = bindForm(
        ui, {ui->toolButton_A, ui->toolButton_B, ui->toolButton_C, ui->toolButton_D}, {ui->toolButton_D});
    connect(links, &QButtonGroup::idClicked, this, &Slider_Delay_Input::onABC_ButtonObj);
}

Slider_Delay_Input::~Slider_Delay_Input()
{
    // Runs while the form and its ui pointers still exist, hence before the delete.
    EntryField::detachChildren(this);
    delete ui;
}

void Slider_Delay_Input::onABC_ButtonObj(int num)
{
    bool state = false;
    if (toggleLink(num, &state))
        emit sigABCButtonChange(num, state);
}
