#pragma once

#include "consolepage.h"

#include <QWidget>

// Signal generator dialog. Its controls are still to come.
class SignalGenView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit SignalGenView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
