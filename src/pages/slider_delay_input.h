#pragma once

#include "delaystrip.h"

namespace Ui {
class Slider_Delay_Input;
}

// Delay strip of one input: link buttons A to D in one column.
class Slider_Delay_Input : public DelayStrip
{
    Q_OBJECT

public:
    explicit Slider_Delay_Input(QWidget *parent = nullptr);
    ~Slider_Delay_Input() override;

signals:
    void sigABCButtonChange(int num, bool state);

private slots:
    void onABC_ButtonObj(int num);

private:
    Ui::Slider_Delay_Input *ui;
};
