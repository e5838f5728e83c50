#pragma once

#include "consolepage.h"

#include <QWidget>

// Noise gate (inputs) and compressor (outputs) page. Its controls are still to come.
class Comp_Gate_View : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit Comp_Gate_View(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
