#pragma once

#include "messagetypes.h"

#include <QWidget>

// FIR design page of the outputs. For now it keeps the output the main window
// gives it; its controls and coefficient files are still to come.
class FirView : public QWidget
{
    Q_OBJECT

public:
    explicit FirView(QWidget *parent = nullptr);

    void refreshView(TypeNumCH ch);
    TypeNumCH channel() const { return currentCh; }

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    // A ".csv" or ".txt" export file chosen on the page.
    void sigFirSave(QString path);

private:
    TypeNumCH currentCh{TypeNumCH::Output, 0};
};
