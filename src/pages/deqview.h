#pragma once

#include "channeldata.h"
#include "consolepage.h"

#include <QStringList>
#include <QWidget>

class ChannelBackdrop;
class EqLinkButtons;
class QButtonGroup;

namespace Ui {
class DeqView;
}

// Dynamic EQ page of an input: the five bands, one selected at a time, each
// with mode, type, frequency, Q, maximum effect, threshold, ratio, attack,
// release and bypass, and the input link buttons. Every edit goes into the
// record and out as a "UI_DEQ" notice; the band picked on the panel's graph
// is selected here too. The controls are built when the page is first
// shown.
class DeqView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit DeqView(QWidget *parent = nullptr);
    ~DeqView() override;

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(channel); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return channel; }
    void refreshLinkButtons() override;
    // Until a device has identified itself nothing is loaded, stored or sent.
    void setDeviceVariant(char variant) override;
    int selectedBand() const { return currentBand; }

    static QString formatThreshold(int v);
    static QString formatRatio(int v);
    static QString formatAttack(int v);
    static QString formatRelease(int v);
    static QString formatGain(int word);

public slots:
    void On_ComboBox_Type_CurrentIndex();
    void On_ByPass_Clicked(bool checked);
    void On_ComboBox_Mode_CurrentIndex();
    void onMessageHandle(QString send, MessageCtl msg) override;
    // A band button, or the band dragged on the panel's graph; a number
    // outside 0..4 changes nothing.
    void onDeq_ButtonObj(int num);
    void SetClickedButton_Style(int num);
    void initDeq();
    void On_Freq_Editing();
    void On_Q_Editing();
    void On_Gain_ValueChange();
    void On_Gain_Editing();

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    // The bypass byte of the band on show, for the switch.
    void sigBypassChange(int bypass);
    void sigSelectDot(int band);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_Thresh_Slider_valueChanged(int value);
    void on_Attack_Slider_valueChanged(int value);
    void on_Release_Slider_valueChanged(int value);
    void on_spinBox_ratio_valueChanged(int value);
    void on_doubleSpinBox_Q_valueChanged(double value);

private:
    // The form is built at the first show: a hidden page costs nothing.
    void buildForm();
    // The record row of the input on show, or -1.
    int row() const;
    bool editable() const;
    void selectBand(int num);
    // The frame of band `num` alone drawn as selected.
    void highlightBand(int num);
    void refreshBackground();
    void showMode(int mode);
    void showType(int type);
    void showQ(int tenths);
    void showGain(int word);
    void storeGain(int word);
    void storeQ(int tenths);
    void sendNotice(int kind, TypeNumCH ch, int value);
    // Writes one byte of the selected band and sends its notice.
    void storeByte(quint8 (ChannelData::*field)[5], int value, int kind);
    void retranslateTexts();

    Ui::DeqView *ui = nullptr;
    // While false the controls' changes are the page's own: nothing is
    // stored or sent.
    bool noticeEnabled = true;
    TypeNumCH channel;
    QStringList typeNames;
    QStringList backgroundImages;
    EqLinkButtons *channelGroup = nullptr;
    ChannelBackdrop *backdrop = nullptr;
    QButtonGroup *bandGroup = nullptr;
    int currentBand = 0;
    bool identified = false;
    char variant = 0;
    bool languageChanged = false;
};
