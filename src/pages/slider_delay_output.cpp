/*
 * Binds the eight link buttons of an output's delay strip to the shared strip code and passes a
 * click on, with its new state, only when toggleLink returns true.
 */
#include "slider_delay_output.h"
#include "ui_slider_delay_output.h"

#include "entryfield.h"

#include <QButtonGroup>

Slider_Delay_Output::Slider_Delay_Output(QWidget *parent)
    : DelayStrip(parent)
    , ui(new Ui::Slider_Delay_Output)
{
    ui->setupUi(this);
    QButtonGroup *links = bindForm(ui,
                                   {ui->toolButton_1, ui->toolButton_2, ui->toolButton_3, ui->toolButton_4,
                                    ui->toolButton_5, ui->toolButton_6, ui->toolButton_7, ui->toolButton_8},
                                   {ui->toolButton_7, ui->toolButton_8});
    connect(links, &QButtonGroup::idClicked, this, &Slider_Delay_Output::onNum_ButtonObj);
}

Slider_Delay_Output::~Slider_Delay_Output()
{
    // The entry fields are detached first, while the widgets that ui points to can still be
    // reached.
    EntryField::detachChildren(this);
    delete ui;
}

void Slider_Delay_Output::onNum_ButtonObj(int num)
{
    bool state = false;
    if (toggleLink(num, &state))
        emit sigNumButtonChange(num, state);
}
