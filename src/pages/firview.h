#pragma once

#include "consolepage.h"

#include <QWidget>

// FIR design page of the outputs. For now it keeps the output the main window
// gives it; its controls and coefficient files are still to come.
class FirView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit FirView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    // A ".csv" or ".txt" export file chosen on the page.
    void sigFirSave(QString path);

private:
    TypeNumCH currentCh{TypeNumCH::Output, 0};
};
