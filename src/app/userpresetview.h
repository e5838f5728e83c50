#pragma once

#include "messagetypes.h"

#include <QWidget>

// Recall preset dialog. Its preset list is still to come.
class UserPresetView : public QWidget
{
    Q_OBJECT

public:
    explicit UserPresetView(QWidget *parent = nullptr);

    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
