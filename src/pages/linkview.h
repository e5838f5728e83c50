#pragma once

#include "messagetypes.h"

#include <QWidget>

// Channel link dialog. Its channel buttons are still to come.
class LinkView : public QWidget
{
    Q_OBJECT

public:
    explicit LinkView(QWidget *parent = nullptr);

    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
