#pragma once

#include "delaystrip.h"

namespace Ui {
class Slider_Delay_Output;
}

// Delay strip of one output: link buttons 1 to 8 in a grid of four rows,
// 1 5 / 2 6 / 3 7 / 4 8.
class Slider_Delay_Output : public DelayStrip
{
    Q_OBJECT

public:
    explicit Slider_Delay_Output(QWidget *parent = nullptr);
    ~Slider_Delay_Output() override;

signals:
    void sigNumButtonChange(int num, bool state);

private slots:
    void onNum_ButtonObj(int num);

private:
    Ui::Slider_Delay_Output *ui;
};
