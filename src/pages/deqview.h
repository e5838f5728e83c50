#pragma once

#include "consolepage.h"

#include <QWidget>

// Dynamic EQ page of an input (5 bands). For now it keeps the channel the main window
// gives it; its controls are still to come.
class DeqView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit DeqView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    void refreshLinkButtons() override;
    int selectedBand() const { return band; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;
    // The DEQ band picked on the graph; -1 selects none.
    void onDeq_ButtonObj(int band);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    TypeNumCH currentCh;
    int band = -1;
};
