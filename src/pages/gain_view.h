#pragma once

#include "channeldata.h"
#include "consolepage.h"
#include "messagetypes.h"
#include "strippage.h"

#include <QWidget>

class GainStrip;

namespace Ui {
class Gain_View;
}

// Gain, mute and phase page of all twelve channels with level meters and
// link buttons. Every user change goes into the channel records first and
// then out as a "UI_GAIN" notice.
class Gain_View : public QWidget, public ConsolePage, private StripPage<GainStrip>
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit Gain_View(QWidget *parent = nullptr);
    ~Gain_View() override;

    QWidget *pageWidget() override { return this; }
    void refreshView() override;
    void refreshLinkButtons() override;
    void showLevels() override { onLevelChange(); }
    void clearLevels() override { onLevelChange(); }
    // Until a device has identified itself the faders and edits stay silent.
    void setDeviceVariant(char variant) override;

    // Gain byte (dB + 80) as shown in the edits: "-5dB", "0dB", "12dB".
    static QString gainText(int gainByte);
    // Typed dB value to a gain byte 0..92; no number counts as 0 dB.
    static int gainFromText(const QString &text);

public slots:
    void onLevelChange();
    void onMessageHandle(QString send, MessageCtl msg) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private slots:
    void onSliderValueChange(int CH, int value);
    void onTextChange(int CH, QString text);
    void onPhaserChange(int CH, bool state);
    void onMuteChange(int CH, bool state);
    void onButtonChange(int CH, int num, bool state);

private:
    void sendDataChange(quint16 kind, TypeNumCH ch, int value);
    // Mute and phase: 127 on, 0 off.
    void writeSwitch(int CH, quint8 ChannelData::*field, bool on, quint16 kind);

    Ui::Gain_View *ui;
    TypeNumCH channelPair;
};
