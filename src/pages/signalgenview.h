#pragma once

#include "messagetypes.h"

#include <QWidget>

// Signal generator dialog. Its controls are still to come.
class SignalGenView : public QWidget
{
    Q_OBJECT

public:
    explicit SignalGenView(QWidget *parent = nullptr);

    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
