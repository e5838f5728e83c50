#pragma once

#include "consolepage.h"

#include <QWidget>

// Delay page of all twelve channels. Its strips are still to come.
class Delay_View : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit Delay_View(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;
    void refreshLinkButtons() override;

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
