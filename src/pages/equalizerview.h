#pragma once

#include "messagetypes.h"

#include <QWidget>

// Equaliser panel above the EQ pages (response graph, crossovers, EQ bypass).
// For now it keeps the mode and the channel the main window gives it; the
// graph and its controls are still to come.
class EqualizerView : public QWidget
{
    Q_OBJECT

public:
    explicit EqualizerView(QWidget *parent = nullptr);

    // 0 GEQ, 1 DEQ, 2 PEQ of an input, 3 PEQ of an output.
    void setMode(int mode);
    int mode() const { return eqMode; }
    void refreshView(TypeNumCH ch);
    TypeNumCH channel() const { return currentCh; }

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    void onSetDEQ_Gain();
    void onClearDEQ_Gain();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    void selectDEQ(int band);

private:
    int eqMode = 0;
    TypeNumCH currentCh;
};
