#pragma once

#include "consolepage.h"

#include <QWidget>

// Channel link dialog. Its channel buttons are still to come.
class LinkView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit LinkView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
