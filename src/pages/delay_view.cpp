/*
 * Keeps twelve delay strips and the channel records in step. A strip's user action arrives through
 * a lambda that adds the channel index; the delay and bypass handlers then write the record and
 * send the notice. In the other direction, notices and refreshView copy the records into the
 * strips with updating raised, so that faders moved by the program are not taken for user moves.
 * The form is built on the first showing or reload, which is why onMessageHandle and
 * refreshLinkButtons check ui first. Delays are held in tenths of a millisecond whatever unit a
 * strip shows.
 */
#include "delay_view.h"
#include "ui_delay_view.h"

#include "alldata.h"
#include "delaystrip.h"
#include "entryfield.h"
#include "lazyform.h"
#include "logging.h"
#include "messagekinds.h"
#include "pagenotice.h"
#include "uilog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>

#include <array>
#include <cmath>

namespace {

// Sound travels one metre in 1 / 340 s; these two are single-precision
// constants, as the value fields have always read them.
constexpr double kSoundSpeed = 340.0;           // metres per second
constexpr float kSecondsPerMetre = 0.0029411765f;
// One foot is 0.3048 m, and 0.3048 / 340 s is about 0.8965 ms.
constexpr float kMsPerFoot = 0.89647055f;

const char *const kChannelNames[Channel::Count] = {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"};

struct StripValues
{
    quint16 delay = 0;
    bool bypass = false;
};

// Copies all channels under one lock, which is released on return, so callers update their widgets
// without holding it.
std::array<StripValues, Channel::Count> readStripValues()
{
    std::array<StripValues, Channel::Count> values;
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch) {
        const ChannelData &d = AllData::channelTable[ch];
        values[ch] = {d.delay, d.delayBypass != 0};
    }
    return values;
}

int delayWord(int channel)
{
    RecordsLock lock;
    return AllData::channelTable[channel].delay;
}

bool isUnit(int unit)
{
    return unit >= DelayStrip::Milliseconds && unit <= DelayStrip::Feet;
}

} // namespace

Delay_View::Delay_View(QWidget *parent)
    : QWidget(parent)
{
    channelPair = TypeNumCH(0, 0);
}

void Delay_View::ensureBuilt()
{
    if (!setUpFormLazily(ui, this))
        return;

    Slider_Delay_Input *const inputs[Channel::InputCount] = {ui->widget_InA, ui->widget_InB, ui->widget_InC,
                                                             ui->widget_InD};
    Slider_Delay_Output *const outputs[Channel::OutputCount] = {
        ui->widget_Out_1, ui->widget_Out_2, ui->widget_Out_3, ui->widget_Out_4,
        ui->widget_Out_5, ui->widget_Out_6, ui->widget_Out_7, ui->widget_Out_8,
    };
    // Inputs come first, then outputs from FirstOutput, so a strip's index is also its index in
    // channelTable, delayUnit and kChannelNames.
    std::copy(std::begin(inputs), std::end(inputs), std::begin(strips));
    std::copy(std::begin(outputs), std::end(outputs), std::begin(strips) + Channel::FirstOutput);

    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &DelayStrip::sigSliderChange, this, [this, ch](int value) {
            if (!updating)
                onSliderValueChange(ch, value);
        });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &DelayStrip::sigTextChange, this, [this, ch](QString text) { onTextChange(ch, text); });
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &DelayStrip::sigBypassState, this, [this, ch](bool state) { onBypassChange(ch, state); });
    for (int ch = 0; ch < Channel::InputCount; ++ch)
        connect(inputs[ch], &Slider_Delay_Input::sigABCButtonChange, this,
                [this, ch](int num, bool state) { onButtonChange(ch, num, state); });
    for (int n = 0; n < Channel::OutputCount; ++n) {
        const int ch = Channel::FirstOutput + n;
        connect(outputs[n], &Slider_Delay_Output::sigNumButtonChange, this,
                [this, ch](int num, bool state) { onButtonChange(ch, num, state); });
    }
    for (int ch = 0; ch < Channel::Count; ++ch)
        connect(strips[ch], &DelayStrip::sigMsButtonChange, this, [this, ch](int unit) { onMsButtonChange(ch, unit); });

    // The strips missed the language change that set the titles of the others.
    QEvent languageChange(QEvent::LanguageChange);
    for (int ch = 0; ch < Channel::Count; ++ch) {
        strips[ch]->setChannelName(QLatin1String(kChannelNames[ch]));
        QCoreApplication::sendEvent(strips[ch], &languageChange);
    }
    LinkButtonTable::disableOwnButtons(strips);
    // The device may have identified itself before the form existed, so its variant is applied to
    // the new strips here.
    if (identified)
        ChannelStrip::showForVariant(strips, variant);
}

// Reloads only while there is no form; later showings rely on notices and refreshView calls to
// have kept the strips current.
void Delay_View::showEvent(QShowEvent *event)
{
    if (!ui)
        refreshView();
    QWidget::showEvent(event);
}

Delay_View::~Delay_View()
{
    // Must run here, while the child widgets still exist: the QWidget base destructor deletes
    // them, and ui only holds pointers to them.
    EntryField::detachChildren(this);
    delete ui;
}

// A word of 100 is 10 ms and shows as "10.0 ms", "3.40 m" or "11.155 ft".
QString Delay_View::delayText(int word, int unit)
{
    const double ms = word / 10.0;
    switch (unit) {
    case DelayStrip::Metres:
        return QString::number(ms / 1000 * kSoundSpeed, 'f', 2) + QLatin1String(" m");
    case DelayStrip::Feet:
        return QString::number(ms / double(kMsPerFoot), 'f', 3) + QLatin1String(" ft");
    default:
        return QString::number(ms, 'f', 1) + QLatin1String(" ms");
    }
}

// The unit is optional, but needs its space: "3.5" and "3.5 m" both give about 102.94 in metres
// and so 102, while "3.5m" fails to parse and gives 0.
int Delay_View::delayFromText(const QString &text, int unit)
{
    // Single precision throughout, and truncated: 0.7 ms reads as 7 steps.
    float value = 0;
    switch (unit) {
    case DelayStrip::Metres:
        value = text.split(QStringLiteral(" m")).first().toFloat() * 1000 * kSecondsPerMetre * 10;
        break;
    case DelayStrip::Feet:
        value = text.split(QStringLiteral(" ft")).first().toFloat() * kMsPerFoot * 10;
        break;
    default:
        value = text.trimmed().remove(QStringLiteral(" ms")).toFloat() * 10;
        KT_CLOG(lcUi) << value;
        break;
    }
    // toFloat accepts "inf" and "nan", and converting those to int is undefined, so they are
    // caught before the cast and give 0, as negative values do.
    if (!std::isfinite(value) || value < 0)
        return 0;
    if (value > MaxDelay)
        return MaxDelay;
    return int(value);
}

void Delay_View::sendDataChange(quint16 kind, TypeNumCH ch, int value)
{
    notifyChange(this, Tag::Delay, MessageCtl::of(kind, ch, value));
}

void Delay_View::showDelayText(int CH, int word)
{
    strips[CH]->setEditText(delayText(word, delayUnit[CH]));
}

void Delay_View::showDelayText(int CH)
{
    showDelayText(CH, delayWord(CH));
}

// Callers pass a valid channel and a word already within 0..MaxDelay, so the cast to quint16 loses
// nothing.
void Delay_View::setDelay(int CH, int word)
{
    channelPair = channelToTypeNum(CH);
    writeAndNotify(this, Tag::Delay, MessageCtl::of(KindDelay, channelPair),
                   [&] { AllData::channelTable[CH].delay = quint16(word); });
    showDelayText(CH, word);
}

void Delay_View::onSliderValueChange(int CH, int value)
{
    if (updating || !identified || !Channel::isRecord(CH))
        return;
    setDelay(CH, qBound(0, value, int(MaxDelay)));
}

void Delay_View::onTextChange(int CH, QString text)
{
    if (!Channel::isRecord(CH))
        return;
    const int old = delayWord(CH);
    // Before a device has answered nothing is stored that it would not get.
    // Leaving the field as shown changes nothing: the shown metres or feet,
    // read back and truncated, would lower the delay by a step.
    if (!identified || text == delayText(old, delayUnit[CH])) {
        // In metres a word of 1 shows as "0.03 m", which would read back as 0.88 and truncate to
        // 0.
        showDelayText(CH, old);
        return;
    }
    const int word = delayFromText(text, delayUnit[CH]);
    {
        // The fader's own change signal is dropped while updating is raised, so setDelay below
        // sends the one notice for this edit.
        const QScopedValueRollback<bool> quiet(updating, true);
        strips[CH]->setSliderValue(word);
    }
    // An entry equal to the stored delay sends nothing but is still rewritten in full form: "1"
    // typed over a word of 10 becomes "1.0 ms".
    if (word != old)
        setDelay(CH, word);
    else
        showDelayText(CH, word);
}

// Stores 127 for on and 0 for off; readStripValues takes any nonzero byte as on.
void Delay_View::onBypassChange(int CH, bool state)
{
    if (!Channel::isRecord(CH))
        return;
    channelPair = channelToTypeNum(CH);
    writeAndNotify(this, Tag::Delay, MessageCtl::of(KindDelayBypass, channelPair),
                   [&] { AllData::channelTable[CH].delayBypass = state ? 127 : 0; });
}

void Delay_View::onButtonChange(int CH, int num, bool state)
{
    if (pressLink(CH, num, state))
        sendDataChange(KindLinkGroups, TypeNumCH(quint8(CH), 0), -1);
}

void Delay_View::onMsButtonChange(int CH, int num)
{
    if (!Channel::isRecord(CH) || !isUnit(num))
        return;
    // No record changes and no notice goes out. The text is made anew from the stored word, so
    // switching from "0.1 ms" to "0.03 m" and back loses nothing.
    delayUnit[CH] = num;
    showDelayText(CH);
}

void Delay_View::onMessageHandle(QString send, MessageCtl msg)
{
    // Not built yet: the first showing loads everything.
    if (!ui)
        return;
    if (send != Tag::Delay && send != Tag::LinkDelay && send != Tag::Link)
        return;
    // A copy to a link group is redrawn, not sent again.
    const QScopedValueRollback<bool> quiet(updating, true);
    // The notice's channel and value are not used: a change copied to a link group can touch
    // several records, so all strips are reloaded.
    switch (msg.kind) {
    case KindDelay: {
        const auto values = readStripValues();
        for (int ch = 0; ch < Channel::Count; ++ch) {
            strips[ch]->setSliderValue(values[ch].delay);
            // The fader's signal is ignored here, so the text has to be set separately.
            showDelayText(ch, values[ch].delay);
        }
        break;
    }
    case KindDelayBypass: {
        const auto values = readStripValues();
        for (int ch = 0; ch < Channel::Count; ++ch)
            strips[ch]->setBypassChecked(values[ch].bypass);
        break;
    }
    case KindLinkGroups:
        showLinkGroups();
        break;
    default:
        break;
    }
}

void Delay_View::setDeviceVariant(char deviceVariant)
{
    takeVariant(deviceVariant);
}

void Delay_View::refreshView()
{
    ensureBuilt();
    if (!identified)
        return;
    const QScopedValueRollback<bool> quiet(updating, true);
    // refreshVariant clears the link states and lights the ms button, so it must come before the
    // loop that lights each strip's real unit and before showLinkGroups.
    if (knownVariant()) {
        for (DelayStrip *s : strips)
            s->refreshVariant(variant);
    }

    const QString lit = QLatin1String(LinkButtonTable::LitStyle);
    const auto values = readStripValues();
    for (int ch = 0; ch < Channel::Count; ++ch) {
        DelayStrip *s = strips[ch];
        s->setSliderValue(values[ch].delay);
        showDelayText(ch, values[ch].delay);
        s->setBypassChecked(values[ch].bypass);
        s->setMsButtonStyle(delayUnit[ch] == DelayStrip::Milliseconds ? lit : QString());
        s->setMButtonStyle(delayUnit[ch] == DelayStrip::Metres ? lit : QString());
        s->setFtButtonStyle(delayUnit[ch] == DelayStrip::Feet ? lit : QString());
    }
    showLinkGroups();
}

void Delay_View::refreshLinkButtons()
{
    // Without a form there is nothing to redraw; refreshView shows the link groups once it has
    // built one.
    if (ui)
        redrawLinkButtons();
}
