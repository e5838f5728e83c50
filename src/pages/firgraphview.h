#pragma once

#include "consolepage.h"

#include <QWidget>

// FIR response page of the outputs. For now it keeps the output the main
// window gives it; the graph is still to come.
class FirGraphView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit FirGraphView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    // Outputs only; any other channel is ignored.
    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;
    void onFirSave(QString path);

private:
    TypeNumCH currentCh{TypeNumCH::Output, 0};
};
