#pragma once

#include "consolepage.h"

#include <QWidget>

// Recall preset dialog. Its preset list is still to come.
class UserPresetView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit UserPresetView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
