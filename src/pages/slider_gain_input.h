#pragma once

#include "gainstrip.h"

namespace Ui {
class Slider_Gain_Input;
}

// Gain strip of one input: link buttons A to D. The page's writes to fader
// and edit never come back as reports; the edit reports on Return only.
class Slider_Gain_Input : public GainStrip
{
    Q_OBJECT

public:
    explicit Slider_Gain_Input(QWidget *parent = nullptr);
    ~Slider_Gain_Input() override;

private slots:
    void on_lineEdit_gain_returnPressed();

private:
    Ui::Slider_Gain_Input *ui;
};
