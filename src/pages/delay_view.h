#pragma once

#include "channeldata.h"
#include "consolepage.h"
#include "messagetypes.h"
#include "strippage.h"

#include <QWidget>

class DelayStrip;

namespace Ui {
class Delay_View;
}

// Delay and delay-bypass page of all twelve channels, with link buttons.
// Each strip shows its delay in the unit its user picked (ms, m or ft); the
// unit lives only here. Every user change goes into the channel records
// first and then out as a "UI_DELAY" notice.
class Delay_View : public QWidget, public ConsolePage, private StripPage<DelayStrip>
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    static constexpr int MaxDelay = 6800;   // tenths of a millisecond

    explicit Delay_View(QWidget *parent = nullptr);
    ~Delay_View() override;

    QWidget *pageWidget() override { return this; }
    void refreshView() override;
    void refreshLinkButtons() override;
    // Until a device has identified itself the faders and value fields stay silent.
    void setDeviceVariant(char variant) override;

    // A delay word (tenths of a millisecond) as the value fields show it in
    // a unit (DelayStrip::Unit): "680.0 ms", "231.20 m", "758.530 ft".
    static QString delayText(int word, int unit);
    // Typed text in a unit to a delay word 0..6800, truncated; text that is
    // no number reads as 0.
    static int delayFromText(const QString &text, int unit);

public slots:
    void onMessageHandle(QString send, MessageCtl msg) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    // The strips are made when the page is first shown or reloaded.
    void showEvent(QShowEvent *event) override;

private slots:
    void onSliderValueChange(int CH, int value);
    void onTextChange(int CH, QString text);
    void onBypassChange(int CH, bool state);
    void onButtonChange(int CH, int num, bool state);
    void onMsButtonChange(int CH, int num);

private:
    void ensureBuilt();
    void sendDataChange(quint16 kind, TypeNumCH ch, int value);
    // Writes the channel's delay word, shows it and sends it.
    void setDelay(int CH, int word);
    void showDelayText(int CH);
    void showDelayText(int CH, int word);

    Ui::Delay_View *ui = nullptr;
    // DelayStrip::Unit of each strip; not stored, not sent: ms again after a restart.
    int delayUnit[Channel::Count] = {};
    TypeNumCH channelPair;
};
