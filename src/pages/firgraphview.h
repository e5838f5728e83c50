#pragma once

#include "messagetypes.h"

#include <QWidget>

// FIR response page of the outputs. For now it keeps the output the main
// window gives it; the graph is still to come.
class FirGraphView : public QWidget
{
    Q_OBJECT

public:
    explicit FirGraphView(QWidget *parent = nullptr);

    // Outputs only; any other channel is ignored.
    void refreshView(TypeNumCH ch);
    TypeNumCH channel() const { return currentCh; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    void onFirSave(QString path);

private:
    TypeNumCH currentCh{TypeNumCH::Output, 0};
};
