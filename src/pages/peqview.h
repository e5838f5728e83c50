#pragma once

#include "channeldata.h"
#include "consolepage.h"

#include <QStringList>
#include <QWidget>

class ChannelBackdrop;
class EqLinkButtons;
class QComboBox;
class QLineEdit;
class QSignalMapper;
class QSlider;

namespace Ui {
class PeqView;
}

// Parametric EQ page of one channel, an input or an output (the window
// builds one of each): fifteen bands of gain, frequency, Q and type, and the
// channel link buttons of the page's side. Every edit goes into the record
// and out as a "UI_PEQ" notice; drags on the panel's curve come back as
// notices that only reload the controls. The controls are built when the
// page is first shown.
class PeqView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit PeqView(QWidget *parent = nullptr);
    ~PeqView() override;

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    void refreshLinkButtons() override;
    // Until a device has identified itself nothing is loaded, stored or sent.
    void setDeviceVariant(char variant) override;

    // A gain word as the band's text: "+3.5dB", "-40dB".
    static QString gainText(int word);

public slots:
    void On_Gain_ValueChange(int num);
    void On_Gain_Editing(int num);
    void On_Q_Editing(int num);
    void On_Freq_Editing(int num);
    void On_ComboBox_Type_CurrentIndex(int num);
    void onMessageHandle(QString send, MessageCtl msg) override;
    QSlider *Get_Gain_SliderValue(int num);
    QLineEdit *Get_Gain_QLinEdit(int num);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The form is built at the first show: a hidden page costs nothing.
    void buildForm();
    // The record row of the channel on show, or -1.
    int row() const;
    // A user's change of band num is taken.
    bool editable(int num) const;
    template<typename T>
    void storeBand(int num, T (EqBlock::*field)[EqBlock::MaxBands], int value, QLineEdit *edit, const QString &text,
                   int kind);
    void notify(int kind, int value);
    void showSide();
    void showVariant();
    // Band controls from a copy of the record; sends nothing.
    void loadBand(const ChannelData &d, int band);
    void showGain(int band, int word);
    // All-pass bands have no gain: their slider rests at 0 dB, disabled.
    void showGainEnabled(int band, int type);
    void retranslateTexts();

    Ui::PeqView *ui = nullptr;
    QSignalMapper *gainMapper = nullptr;
    QSignalMapper *typeMapper = nullptr;
    // While false a control's change is not the user's: nothing is stored
    // or sent. False until the first load after a device identified itself.
    bool editEnabled = false;
    TypeNumCH currentCh;
    QStringList typeNames;
    QStringList channelImages;
    EqLinkButtons *channelGroup = nullptr;
    ChannelBackdrop *backdrop = nullptr;
    QSlider *sliders[15] = {};
    QLineEdit *gainEdits[15] = {};
    QLineEdit *qEdits[15] = {};
    QLineEdit *freqEdits[15] = {};
    QComboBox *typeCombos[15] = {};
    bool identified = false;
    char variant = 0;
    bool languageChanged = false;
};
