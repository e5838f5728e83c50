#pragma once

#include "messagetypes.h"

#include <QWidget>

// Parametric EQ page of a channel (15 bands). For now it keeps the channel the main window
// gives it; its controls are still to come.
class PeqView : public QWidget
{
    Q_OBJECT

public:
    explicit PeqView(QWidget *parent = nullptr);

    void refreshView(TypeNumCH ch);
    void refreshLinkButtons();
    TypeNumCH channel() const { return currentCh; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    TypeNumCH currentCh;
};
