/*
 * Binds the eight link buttons of an output's gain strip and turns the end of an edit in the gain
 * field into a report.
 */
#include "slider_gain_output.h"
#include "ui_slider_gain_output.h"

#include "entryfield.h"

Slider_Gain_Output::Slider_Gain_Output(QWidget *parent)
    : GainStrip(parent)
    , ui(new Ui::Slider_Gain_Output)
{
    ui->setupUi(this);
    bindForm(ui,
             {ui->toolButton_1, ui->toolButton_2, ui->toolButton_3, ui->toolButton_4, ui->toolButton_5,
              ui->toolButton_6, ui->toolButton_7, ui->toolButton_8},
             {ui->toolButton_7, ui->toolButton_8}, false);
}

Slider_Gain_Output::~Slider_Gain_Output()
{
    EntryField::detachChildren(this);
    delete ui;
}

void Slider_Gain_Output::on_lineEdit_gain_editingFinished()
{
    // The report is handed over as a callback, so finishEntry decides whether it runs.
    finishEntry(ui->lineEdit_gain, [this] { reportText(); });
}
