#pragma once

#include "consolepage.h"

#include <QStringList>
#include <QWidget>

class CS_Slider;
class ChannelBackdrop;
class EqLinkButtons;
class QSignalMapper;

namespace Ui {
class GeqView;
}

// Graphic EQ page of an input: 31 band sliders, the selected band's
// frequency and gain, and the input link buttons. Every edit goes into the
// record and out as a "UI_GEQ" notice; a band dragged on the panel's chart
// comes back as a notice that only reloads the sliders. The controls are
// built when the page is first shown.
class GeqView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    static constexpr int Bands = 31;

    explicit GeqView(QWidget *parent = nullptr);
    ~GeqView() override;

    QWidget *pageWidget() override { return this; }

    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    void refreshLinkButtons() override;
    // Until a device has identified itself nothing is loaded, stored or sent.
    void setDeviceVariant(char variant) override;
    int selectedBandNumber() const { return selectedBand; }

    // A gain word as the readout shows it: "+12.3dB", "-30dB" below 200.
    static QString gainText(int word);
    // The fixed caption under band 0..30 ("20" .. "20k").
    static QString bandCaption(int band);

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_lineEdit_editingFinished();
    void On_Gain_ValueChange(int num);
    void On_Gain_Press(int num);

private:
    // The form is built at the first show: a hidden page costs nothing.
    void buildForm();
    int row() const;
    void sendNotice(int kind, TypeNumCH ch, int value);
    void showBandValues(int word);
    void setBandSelected(int band, bool on);
    void selectBand(int band);
    void setBandSliderValue(int band, int word);
    int bandSliderValue(int band) const;
    void updateBackground();
    void retranslateTexts();
    int storedWord(int band) const;

    Ui::GeqView *ui = nullptr;
    QSignalMapper *valueMapper = nullptr;
    QSignalMapper *pressMapper = nullptr;
    TypeNumCH currentCh;
    // While false slider moves and typed gains are the page's own: nothing
    // is stored or sent.
    bool editEnabled = false;
    int selectedBand = 0;
    EqLinkButtons *channelGroup = nullptr;
    ChannelBackdrop *backdrop = nullptr;
    QStringList channelImages;
    CS_Slider *sliders[Bands] = {};
    bool identified = false;
    char variant = 0;
};
