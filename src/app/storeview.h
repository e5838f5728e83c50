#pragma once

#include "consolepage.h"

#include <QWidget>

// Store preset dialog. Its preset list and name field are still to come.
class StoreView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit StoreView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
