#pragma once

#include "messagetypes.h"

#include <QWidget>

// Dynamic EQ page of an input (5 bands). For now it keeps the channel the main window
// gives it; its controls are still to come.
class DeqView : public QWidget
{
    Q_OBJECT

public:
    explicit DeqView(QWidget *parent = nullptr);

    void refreshView(TypeNumCH ch);
    void refreshLinkButtons();
    TypeNumCH channel() const { return currentCh; }
    int selectedBand() const { return band; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    // The DEQ band picked on the graph; -1 selects none.
    void onDeq_ButtonObj(int band);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    TypeNumCH currentCh;
    int band = -1;
};
