#pragma once

#include "messagetypes.h"

#include <QWidget>

// Gain, mute and phase page of all twelve channels with level meters. Its
// strips are still to come.
class Gain_View : public QWidget
{
    Q_OBJECT

public:
    explicit Gain_View(QWidget *parent = nullptr);

    void refreshView();
    void refreshLinkButtons();

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    void onLevelChange();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
