#pragma once

#include "gainstrip.h"

namespace Ui {
class Slider_Gain_Output;
}

// Gain strip of one output: link buttons 1 to 8. Every fader change reports
// itself, the page's own writes too; the edit reports when editing finishes.
class Slider_Gain_Output : public GainStrip
{
    Q_OBJECT

public:
    explicit Slider_Gain_Output(QWidget *parent = nullptr);
    ~Slider_Gain_Output() override;

private slots:
    void on_lineEdit_gain_editingFinished();

private:
    Ui::Slider_Gain_Output *ui;
};
