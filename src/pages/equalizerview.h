#pragma once

#include "consolepage.h"

#include <QWidget>

// Equaliser panel above the EQ pages (response graph, crossovers, EQ bypass).
// For now it keeps the mode and the channel the main window gives it; the
// graph and its controls are still to come.
class EqualizerView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit EqualizerView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    // What the panel edits: the graphic, dynamic or parametric EQ of an
    // input, or the parametric EQ of an output.
    enum EqMode : int { EqModeGeq = 0, EqModeDeq = 1, EqModePeqInput = 2, EqModePeqOutput = 3 };
    void setMode(int mode);
    int mode() const { return eqMode; }
    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    // The live gains of the dynamic bands follow the level reports.
    void showLevels() override { onSetDEQ_Gain(); }
    void clearLevels() override { onClearDEQ_Gain(); }

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;
    void onSetDEQ_Gain();
    void onClearDEQ_Gain();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    void selectDEQ(int band);

private:
    int eqMode = 0;
    TypeNumCH currentCh;
};
