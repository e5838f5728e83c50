#pragma once

#include "messagetypes.h"

#include <QWidget>

// Graphic EQ page of an input (31 bands). For now it keeps the channel the main window
// gives it; its controls are still to come.
class GeqView : public QWidget
{
    Q_OBJECT

public:
    explicit GeqView(QWidget *parent = nullptr);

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
