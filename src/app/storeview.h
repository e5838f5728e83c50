#pragma once

#include "messagetypes.h"

#include <QWidget>

// Store preset dialog. Its preset list and name field are still to come.
class StoreView : public QWidget
{
    Q_OBJECT

public:
    explicit StoreView(QWidget *parent = nullptr);

    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
