#pragma once

#include "messagetypes.h"

#include <QWidget>

// Delay page of all twelve channels. Its strips are still to come.
class Delay_View : public QWidget
{
    Q_OBJECT

public:
    explicit Delay_View(QWidget *parent = nullptr);

    void refreshView();
    void refreshLinkButtons();

public slots:
    void onMessageHandle(QString send, MessageCtl msg);

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
