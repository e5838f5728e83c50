#include "slider_gain_input.h"
#include "ui_slider_gain_input.h"

#include "entryfield.h"

Slider_Gain_Input::Slider_Gain_Input(QWidget *parent)
    : GainStrip(parent)
    , ui(new Ui::Slider_Gain_Input)
{
    ui->setupUi(this);
    // The form carries the output strip's grid; an input links only A to D.
    for (QToolButton *b : {ui->toolButton_5, ui->toolButton_6, ui->toolButton_7, ui->toolButton_8})
        b->hide();
    bindForm(ui, {ui->toolButton_A, ui->toolButton_B, ui->toolButton_C, ui->toolButton_D}, {ui->toolButton_D}, true);
}

Slider_Gain_Input::~Slider_Gain_Input()
{
    EntryField::detachChildren(this);
    delete ui;
}

void Slider_Gain_Input::on_lineEdit_gain_returnPressed()
{
    reportText();
}
