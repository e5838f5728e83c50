#pragma once

#include "consolepage.h"

#include <QWidget>

// Parametric EQ page of a channel (15 bands). For now it keeps the channel the main window
// gives it; its controls are still to come.
class PeqView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit PeqView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    void refreshLinkButtons() override;

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;
signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    TypeNumCH currentCh;
};
