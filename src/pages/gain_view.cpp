#include "gain_view.h"
#include "ui_gain_view.h"

#include "alldata.h"
#include "gainstrip.h"
#include "messagekinds.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QScopedValueRollback>

#include <array>
#include <cstring>

namespace {

// The device reports levels offset by 75; the meters show 0..75 above that.
constexpr int kLevelOffset = 75;
constexpr int kMaxGain = 92;
constexpr int kZeroDb = 80;

const char *const kLitLinkStyle = "border:1px solid black;background-color: rgb(227, 142, 48);";

const char *const kChannelNames[Channel::Count] = {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"};

int buttonCount(int channel)
{
    return Channel::isInput(channel) ? Channel::InputCount : Channel::OutputCount;
}

// The channel that link button `num` of a strip stands for.
int buttonChannel(int channel, int num)
{
    return Channel::isInput(channel) ? num : num + Channel::FirstOutput;
}

struct StripValues
{
    quint8 gain = 0;
    bool mute = false;
    bool phase = false;
};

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

    GainStrip *const formStrips[Channel::Count] = {
        ui->widget_InA, ui->widget_InB, ui->widget_InC, ui->widget_InD,
        ui->widget_Out_1, ui->widget_Out_2, ui->widget_Out_3, ui->widget_Out_4,
        ui->widget_Out_5, ui->widget_Out_6, ui->widget_Out_7, ui->widget_Out_8,
    };
    std::copy(std::begin(formStrips), std::end(formStrips), std::begin(strips));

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

    computeOwnButtons();
    for (int ch = 0; ch < Channel::Count; ++ch)
        strips[ch]->setLinkButtonEnabled(ownButton(ch), false);

    refreshView();

    for (GainStrip *s : strips)
        s->initLevelBar();
}

Gain_View::~Gain_View()
{
    delete ui;
}

QString Gain_View::gainText(int gainByte)
{
    return QString::number(double(gainByte - kZeroDb), 'g', 6) + QLatin1String("dB");
}

int Gain_View::gainFromText(const QString &text)
{
    const double db = AllData::numericText(text).toDouble();
    if (db <= -kZeroDb)
        return 0;
    if (db >= kMaxGain - kZeroDb)
        return kMaxGain;
    return int(db + kZeroDb + 0.5);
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
    if (!Channel::isRecord(CH) || num < 0 || num >= buttonCount(CH))
        return;
    const int target = buttonChannel(CH, num);
    bool linked = true;
    {
        RecordsLock lock;
        // A link byte that names no group holding CH counts as not linked.
        const int key = AllData::linkGroupKey(CH);
        if (!state) {
            if (key >= 0)
                AllData::unlinkChannel(target, key);
            else
                linked = false;
        } else if (key >= 0) {
            AllData::linkChannel(target, key);
        } else if (target <= CH) {
            // The lower channel leads the new group.
            AllData::linkChannel(target, target);
            AllData::linkChannel(CH, target);
        } else {
            AllData::linkChannel(target, CH);
        }
        computeLinkTable();
    }
    applyLinkTable();
    if (linked)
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
    for (int ch = 0; ch < Channel::Count; ++ch)
        strips[ch]->setLevel(levels[ch] > kLevelOffset ? levels[ch] - kLevelOffset : 0);
}

void Gain_View::onMessageHandle(QString send, MessageCtl msg)
{
    if (send != Tag::Gain && send != Tag::LinkGain && send != Tag::Link && send != Tag::RecvData)
        return;
    const QScopedValueRollback<bool> quiet(updating, true);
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
        computeLinkTable();
        applyLinkTable();
        break;
    default:
        break;
    }
}

void Gain_View::setDeviceVariant(char deviceVariant)
{
    identified = true;
    variant = deviceVariant;
    if (variant == 'H') {
        for (GainStrip *s : strips)
            s->show();
    } else if (variant == 'F') {
        // Three inputs and six outputs: no input D, no outputs 7 and 8.
        for (int ch = 0; ch < Channel::Count; ++ch) {
            const bool shown = ch != 3 && ch != 10 && ch != 11;
            if (!shown) {
                // The layout keeps the hidden strip's place empty.
                QSizePolicy policy = strips[ch]->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                strips[ch]->setSizePolicy(policy);
            }
            strips[ch]->setVisible(shown);
        }
    }
}

void Gain_View::refreshView()
{
    if (!identified)
        return;
    const QScopedValueRollback<bool> quiet(updating, true);
    if (variant == 'H' || variant == 'F') {
        for (GainStrip *s : strips) {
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
    computeLinkTable();
    applyLinkTable();
}

void Gain_View::refreshLinkButtons()
{
    const QScopedValueRollback<bool> quiet(updating, true);
    computeLinkTable();
    applyLinkTable();
}

int Gain_View::ownButton(int channel)
{
    return Channel::isInput(channel) ? channel : channel - Channel::FirstOutput;
}

void Gain_View::computeOwnButtons()
{
    std::memset(linkTable, 0, sizeof linkTable);
    for (int ch = 0; ch < Channel::Count; ++ch)
        linkTable[ch][ownButton(ch)] = 1;
}

void Gain_View::computeLinkTable()
{
    computeOwnButtons();
    // Linked as the buttons' handler sees it; a strip lights only the members
    // of its own side.
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch) {
        for (int member : AllData::linkGroupMembers(ch)) {
            const bool sameSide = Channel::isInput(ch) ? Channel::isInput(member) : Channel::isOutput(member);
            if (sameSide)
                linkTable[ch][ownButton(member)] = 1;
        }
    }
}

void Gain_View::applyLinkTable()
{
    for (int ch = 0; ch < Channel::Count; ++ch) {
        for (int button = 0; button < buttonCount(ch); ++button) {
            const bool lit = linkTable[ch][button] != 0;
            strips[ch]->setLinkButtonStyle(button, lit ? QLatin1String(kLitLinkStyle) : QString());
            strips[ch]->setLinkState(button, lit);
        }
    }
}
