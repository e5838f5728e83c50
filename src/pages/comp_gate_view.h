#pragma once

#include "consolepage.h"
#include "messagetypes.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QSlider;

namespace Ui {
class Comp_Gate_View;
}

// Noise gate of one input and compressor of one output at a time, each with
// its curve. Every user change goes into the channel record first and then
// out as a "UI_COMP_GATE" notice; choosing a channel only shows it.
class Comp_Gate_View : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    // The nine sliders, each with its read-only value field.
    enum Row {
        GateLevel,
        GateAttack,
        GateHold,
        GateRelease,
        CompLevel,
        CompRatio,
        CompAttack,
        CompRelease,
        CompThreshold,
        RowCount
    };

    explicit Comp_Gate_View(QWidget *parent = nullptr);
    ~Comp_Gate_View() override;

    QWidget *pageWidget() override { return this; }
    // Reloads the selected input's gate and the selected output's compressor
    // from the records; sends nothing.
    void refreshView() override;
    void setDeviceVariant(char variant) override;

    int selectedInput() const { return m_selectedInput; }
    // 0..7 for outputs 1..8.
    int selectedOutput() const { return m_selectedOutput; }

    // A record byte as the row's value field shows it: "-135 dB", "2 ms", "1.00 : 1".
    static QString rowText(Row row, int value);
    // A value field's text read back into the row's byte and clamped to the
    // row's slider range. The ratio row's text is not read back: -1.
    static int rowValue(Row row, const QString &text);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private slots:
    void onInCH_ButtonObj(int num);
    void onOutCH_ButtonObj(int num);
    void onCompModeButtonObj(int num);

    // Connected by name when the form is built.
    void on_horizontalSlider_gate_level_valueChanged(int value);
    void on_horizontalSlider_gate_attck_valueChanged(int value);
    void on_horizontalSlider_gate_hold_valueChanged(int value);
    void on_horizontalSlider_gate_release_valueChanged(int value);
    void on_lineEdit_gate_level_editingFinished();
    void on_lineEdit_gate_attck_editingFinished();
    void on_lineEdit_gate_hold_editingFinished();
    void on_lineEdit_gate_release_editingFinished();
    void on_horizontalSlider_comp_level_valueChanged(int value);
    void on_horizontalSlider_comp_ratio_valueChanged(int value);
    void on_horizontalSlider_comp_attck_valueChanged(int value);
    void on_horizontalSlider_comp_release_valueChanged(int value);
    void on_horizontalSlider_comp_threshold_valueChanged(int value);
    void on_lineEdit_comp_level_editingFinished();
    void on_lineEdit_comp_ratio_editingFinished();
    void on_lineEdit_comp_attck_editingFinished();
    void on_lineEdit_comp_release_editingFinished();
    void on_lineEdit_comp_threshold_editingFinished();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sets up the form the first time the page is shown: the window builds
    // the page hidden behind the first one.
    void ensureBuilt();
    // Hides the channels the device variant lacks, with their gate markers.
    void showVariant();
    void sliderMoved(Row row, int value);
    void fieldFinished(Row row);
    // The channel a row's notice is about: the selected input or output.
    int rowChannel(Row row) const;
    void storeAndSend(Row row, int value);
    void sendChange(quint16 kind, TypeNumCH ch, int value);
    bool inputShown(int input) const;
    bool outputShown(int output) const;
    void reloadGate();
    void reloadCompressor();
    // Every shown input's marker at its gate level.
    void showGateMarkers();
    void moveGroupMarkers(int value);
    void showCompMode(int mode);
    void markInputChannel(int index);
    void markOutputChannel(int index);
    void clearInputMarks();
    void clearOutputMarks();
    void applyTexts();

    Ui::Comp_Gate_View *ui = nullptr;
    QButtonGroup *modeGroup = nullptr;
    QSlider *sliders[RowCount] = {};
    QLineEdit *fields[RowCount] = {};
    QWidget *inputHolders[4] = {};
    QWidget *outputHolders[8] = {};
    int m_selectedInput = 0;
    int m_selectedOutput = 0;
    TypeNumCH channelPair;
    // Raised while the page loads its controls from the records: the
    // sliders then move only the curves.
    bool updating = false;
    // Raised while a value field finishes its edit: the focus it gives up
    // finishes nothing more.
    bool finishing = false;
    // Set once a device has identified itself: 'H', 'F', or 0 for a model
    // the page does not know (every channel stays shown).
    bool identified = false;
    char variant = 0;
    bool languageChanged = false;
};
