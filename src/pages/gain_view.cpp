/*
 * Couples twelve channel strips to the shared channel records in both directions. A user action
 * arrives with its channel index, is stored in AllData::channelTable under RecordsLock and then
 * leaves as a Tag::Gain notice, so the record already holds the new value when the notice goes
 * out. The other way, a notice or refreshView copies the records under the lock and fills the
 * strips after releasing it. The updating flag is set on that path, so faders and edits cannot
 * store and send their own refresh again.
 */
#include "gain_view.h"
#include "ui_gain_view.h"

#include "alldata.h"
#include "dbtext.h"
#include "entryfield.h"
#include "gainstrip.h"
#include "messagekinds.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QScopedValueRollback>

#include <array>

namespace {

// The device reports levels offset by 75; the meters show 0..75 above that.
constexpr int kLevelOffset = 75;
// Gain bytes are dB + 80, so 92 is +12 dB, the upper limit for typed values.
constexpr int kMaxGain = 92;

const char *const kChannelNames[Channel::Count] = {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"};

struct StripValues
{
    quint8 gain = 0;
    bool mute = false;
    bool phase = false;
};

// Copies all channels under one lock, so the strips show one consistent moment and no widget call
// runs while the lock is held. Any nonzero mute or phase byte counts as on.
std::array<StripValues, Channel::Count> readStripValues()
{
    std::array<StripValues, Channel::Count> values;
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch) {
        const ChannelData &d = AllData::channelTable[ch];
        values[ch] = {d.gain, d.mute != 0, d.phase != 0};
    }
    return values;
}

} // namespace

Gain_View::Gain_View(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Gain_View)
{
    channelPair = TypeNumCH(0, 0);
    ui->setupUi(this);
    PageStyles::darkenScrollBar(ui->scrollArea);

    // The position here is the record index: 0 to 3 are inputs A to D, 4 to 11 are outputs 1 to 8.
    // It must match kChannelNames and the channel table, or a fader would edit another channel.
    GainStrip *const formStrips[Channel::Count] = {
        ui->widget_InA, ui->widget_InB, ui->widget_InC, ui->widget_InD,
        ui->widget_Out_1, ui->widget_Out_2, ui->widget_Out_3, ui->widget_Out_4,
        ui->widget_Out_5, ui->widget_Out_6, ui->widget_Out_7, ui->widget_Out_8,
    };
    std::copy(std::begin(formStrips), std::end(formStrips), std::begin(strips));

    // A strip does not know its channel, so each lambda captures ch by value and adds it to the
    // report.
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &GainStrip::sigSliderChange, this, [this, ch](int value) {
            onSliderValueChange(ch, value);
        });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &GainStrip::sigTextChange, this, [this, ch](QString text) { onTextChange(ch, text); });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &GainStrip::sigPhaserState, this, [this, ch](bool state) { onPhaserChange(ch, state); });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &GainStrip::sigMuteState, this, [this, ch](bool state) { onMuteChange(ch, state); });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &GainStrip::sigButtonChange, this,
                [this, ch](int num, bool state) { onButtonChange(ch, num, state); });

    for (int ch = 0; ch < Channel::Count; ++ch)
        strips[ch]->setChannelName(QLatin1String(kChannelNames[ch]));

    LinkButtonTable::disableOwnButtons(strips);

    refreshView();

    for (GainStrip *s : strips)
        s->initLevelBar();
}

Gain_View::~Gain_View()
{
    // The child widgets still exist here: delete ui frees only the form's pointers, and the
    // QWidget destructor deletes the children afterwards.
    EntryField::detachChildren(this);
    delete ui;
}

QString Gain_View::gainText(int gainByte)
{
    return DbText::fromByte(gainByte);
}

int Gain_View::gainFromText(const QString &text)
{
    return DbText::toByte(text, 0, kMaxGain);
}

void Gain_View::sendDataChange(quint16 kind, TypeNumCH ch, int value)
{
    notifyChange(this, Tag::Gain, MessageCtl::of(kind, ch, value));
}

void Gain_View::onSliderValueChange(int CH, int value)
{
    if (updating || !identified || !Channel::isRecord(CH))
        return;
    const quint8 gain = quint8(value);
    {
        RecordsLock lock;
        AllData::channelTable[CH].gain = gain;
    }
    strips[CH]->setEditText(gainText(gain));
    channelPair = channelToTypeNum(CH);
    sendDataChange(KindGain, channelPair, -1);
}

void Gain_View::onTextChange(int CH, QString text)
{
    // The record is written before the fader moves, so a strip whose setters report re-enters
    // onSliderValueChange with the gain already stored. The edit is rewritten in standard form:
    // typing "-5" stores 75 and shows "-5dB".
    if (updating || !identified || !Channel::isRecord(CH))
        return;
    const int gain = gainFromText(text);
    {
        RecordsLock lock;
        AllData::channelTable[CH].gain = quint8(gain);
    }
    strips[CH]->setSliderValue(gain);
    strips[CH]->setEditText(gainText(gain));
    channelPair = channelToTypeNum(CH);
    sendDataChange(KindGain, channelPair, -1);
}

void Gain_View::onMuteChange(int CH, bool state)
{
    writeSwitch(CH, &ChannelData::mute, state, KindMute);
}

void Gain_View::onPhaserChange(int CH, bool state)
{
    writeSwitch(CH, &ChannelData::phase, state, KindPhase);
}

// The member pointer lets mute and phase share one path. No updating check is needed, because the
// strips report these buttons from clicked, which setChecked does not raise.
void Gain_View::writeSwitch(int CH, quint8 ChannelData::*field, bool on, quint16 kind)
{
    if (!Channel::isRecord(CH))
        return;
    {
        RecordsLock lock;
        AllData::channelTable[CH].*field = on ? 127 : 0;
    }
    channelPair = channelToTypeNum(CH);
    sendDataChange(kind, channelPair, -1);
}

void Gain_View::onButtonChange(int CH, int num, bool state)
{
    if (pressLink(CH, num, state))
        sendDataChange(KindLinkGroups, TypeNumCH(quint8(CH), 0), -1);
}

void Gain_View::onLevelChange()
{
    int levels[Channel::Count];
    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch)
            levels[ch] = AllData::channelTable[ch].level;
    }
    // A stored level of 100 shows as 25, while 75 or less shows as 0, so the meter never gets a
    // negative value.
    for (int ch = 0; ch < Channel::Count; ++ch)
        strips[ch]->setLevel(levels[ch] > kLevelOffset ? levels[ch] - kLevelOffset : 0);
}

void Gain_View::onMessageHandle(QString send, MessageCtl msg)
{
    if (send != Tag::Gain && send != Tag::LinkGain && send != Tag::Link && send != Tag::RecvData)
        return;
    // Strip setters can report synchronously; while updating is true, the fader and edit handlers
    // drop those reports. The rollback restores the previous value on every way out.
    const QScopedValueRollback<bool> quiet(updating, true);
    // The channel in msg is not used: the kind selects what to reload, and that is reloaded for
    // all strips.
    switch (msg.kind) {
    case KindGain: {
        const auto values = readStripValues();
        for (int ch = 0; ch < Channel::Count; ++ch) {
            strips[ch]->setSliderValue(values[ch].gain);
            strips[ch]->setEditText(gainText(values[ch].gain));
        }
        break;
    }
    case KindMute: {
        const auto values = readStripValues();
        for (int ch = 0; ch < Channel::Count; ++ch)
            strips[ch]->setMuteChecked(values[ch].mute);
        break;
    }
    case KindPhase: {
        const auto values = readStripValues();
        for (int ch = 0; ch < Channel::Count; ++ch)
            strips[ch]->setPhaserChecked(values[ch].phase);
        break;
    }
    case KindLevels:
        onLevelChange();
        break;
    case KindLinkGroups:
        showLinkGroups();
        break;
    default:
        break;
    }
}

void Gain_View::setDeviceVariant(char deviceVariant)
{
    takeVariant(deviceVariant);
}

void Gain_View::refreshView()
{
    if (!identified)
        return;
    const QScopedValueRollback<bool> quiet(updating, true);
    if (knownVariant()) {
        for (GainStrip *s : strips) {
            // isHidden is true only for a strip hidden itself, not for one whose page is not on
            // screen, so a page in the background still takes the variant.
            if (!s->isHidden())
                s->refreshVariant(variant);
        }
    }

    const auto values = readStripValues();
    for (int ch = 0; ch < Channel::Count; ++ch) {
        strips[ch]->setSliderValue(values[ch].gain);
        strips[ch]->setEditText(gainText(values[ch].gain));
        strips[ch]->setPhaserChecked(values[ch].phase);
        strips[ch]->setMuteChecked(values[ch].mute);
    }
    showLinkGroups();
}

void Gain_View::refreshLinkButtons()
{
    redrawLinkButtons();
}
