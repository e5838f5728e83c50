#pragma once

#include "channeldata.h"
#include "chartview.h"
#include "consolepage.h"

#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>

class DPeqDrawView;

namespace Ui {
class EqualizerView;
}

// The equaliser panel above the EQ pages: the graph of one channel's
// graphic, dynamic or parametric equaliser, with the crossover controls,
// the bypass and the reset of the parametric one. It reloads from the
// records and follows the band pages' notices; what is dragged on a graph
// or set on its bar goes into the records and out as a notice tagged by
// the mode, which the window hands to the band page of that mode.
class EqualizerView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit EqualizerView(QWidget *parent = nullptr);
    ~EqualizerView() override;

    QWidget *pageWidget() override { return this; }

    // What the panel edits: the graphic, dynamic or parametric EQ of an
    // input, or the parametric EQ of an output.
    enum EqMode : int { EqModeGeq = 0, EqModeDeq = 1, EqModePeqInput = 2, EqModePeqOutput = 3 };
    // Takes effect at the next refreshView.
    void setMode(int mode);
    int mode() const { return eqMode; }
    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentChannel); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentChannel; }
    void showLevels() override { onSetDEQ_Gain(); }
    void clearLevels() override { onClearDEQ_Gain(); }

    // The tag of the panel's notices in a mode.
    static QString tagOf(int mode);

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;
    // The live gains of the dynamic bands arrived with a level report.
    void onSetDEQ_Gain();
    // The device went away: the live curves drop to rest.
    void onClearDEQ_Gain();
    // The dynamic EQ page selected a band: the graph selects it too.
    void onDot_ButtonObj(int num);
    // Crossover handles dragged on the parametric graph.
    void onsetLcut(uint F);
    void onsetHcut(uint F);

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    // A dynamic band was dragged on the graph.
    void selectDEQ(int band);
    void DotChange(int band);

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void onValueChange(GEQ_Param Param);
    void onGQF(int num, float G, float Q, uint F);

private slots:
    void on_comboBox_HP_currentIndexChanged(int index);
    void on_comboBox_LP_currentIndexChanged(int index);
    void on_lineEdit_HF_editingFinished();
    void on_lineEdit_LF_editingFinished();
    void on_ToolBtn_Reset_clicked();
    void on_ToolBtn_Bypass_clicked(bool checked);
    void on_ToolBtn_EQpass_clicked();
    void on_ToolBtn_PH_clicked();

private:
    enum class Side { HighPass, LowPass };

    void setUpGraphs();
    void retranslateTexts();
    bool isParametric() const { return eqMode == EqModePeqInput || eqMode == EqModePeqOutput; }
    // The record row of the channel on show, or -1.
    int row() const;
    void notify(int kind, int value);
    void showBar(bool crossovers);
    void reloadDynamic(const ChannelData &d);
    void reloadParametric(const ChannelData &d);
    void reloadGraphic(const ChannelData &d);
    // One dynamic band onto the graph with its own drag limits; a band whose
    // mode byte is none of the four keeps what the graph held.
    void loadDynamicBand(const ChannelData &d, int band);
    void loadParametricBand(const ChannelData &d, int band);
    void loadCrossovers(const ChannelData &d);
    void setCutType(Side side, int index);
    void setCutFrequency(Side side, const QString &text);
    void storeCutFrequency(Side side, int hz);
    void cutDragged(Side side, int hz);
    void showCut(Side side, const ChannelData &d);
    void setViewStyles(bool phase);

    Ui::EqualizerView *ui;
    TypeNumCH currentChannel;
    ChartData chartData;
    QStringList cutTypeNames;
    // While false the bar's and graphs' edits write and send nothing.
    bool editEnabled = false;
    int eqMode = EqModeGeq;
    // The dynamic band selected on the page and so on the graph.
    int deqBand = 0;
    QVector<QColor> frameColours;
};
