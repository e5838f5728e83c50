#pragma once

#include "messagetypes.h"

#include <QWidget>

// Noise gate (inputs) and compressor (outputs) page. Its controls are still to come.
class Comp_Gate_View : public QWidget
{
    Q_OBJECT

public:
    explicit Comp_Gate_View(QWidget *parent = nullptr);

    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
