/*
 * Shows the dynamic EQ bands of one input from the shared channel table and writes edits back to
 * it. A reload runs from refreshView through selectBand to initDeq, which copies the record under
 * the lock and fills the controls. noticeEnabled is off meanwhile, so the signals of those
 * controls are not taken for edits. A user's edit passes editable(), is converted to the record's
 * units and leaves through writeAndNotify for currentBand. Until the first show ui is null: the
 * channel, band, variant and language flag are kept and applied once the form exists.
 */
#include "deqview.h"
#include "ui_deqview.h"

#include "alldata.h"
#include "channelbackdrop.h"
#include "codecbytes.h"
#include "entryfield.h"
#include "eqlinkbuttons.h"
#include "eqvalues.h"
#include "uilog.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QButtonGroup>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Must be 5: the frame arrays and the button list below name five widgets, and storeByte takes
// arrays of five bytes. With a larger value the missing frames would be null pointers.
constexpr int kBands = EqValues::DeqControls;

const char *const kSelectedBand = "border: 2px solid rgb(255, 255, 255);border-radius: 3px;";

// The mode list: index = FilterType::DeqMode - 1.
const char *const kModeNames[] = {
    QT_TRANSLATE_NOOP("QLabel", "Cut Above"),
    QT_TRANSLATE_NOOP("QLabel", "Cut Below"),
    QT_TRANSLATE_NOOP("QLabel", "Boost Above"),
    QT_TRANSLATE_NOOP("QLabel", "Boost Below"),
};

} // namespace

// Creates no controls. Code that can run before the first show has to check ui.
DeqView::DeqView(QWidget *parent)
    : QWidget(parent)
{
    // The position in this list is the type byte of the record: 0 is DEQ, 1 is LSEQ, 2 is HSEQ.
    // Reordering it would change the meaning of stored types.
    typeNames = QStringList{QStringLiteral("DEQ"), QStringLiteral("LSEQ"), QStringLiteral("HSEQ")};
    for (const char *name : {"A", "B", "C", "D"})
        backgroundImages << QStringLiteral(":/img/image/back_%1.png").arg(QLatin1String(name));
    channel = TypeNumCH(TypeNumCH::Input, 0);
}

void DeqView::showEvent(QShowEvent *event)
{
    // Runs once. The refresh loads the channel that earlier refreshView calls could only remember.
    if (!ui) {
        buildForm();
        refreshView(channel);
    }
    QWidget::showEvent(event);
}

// Needs a null ui and runs once per page. The slots named on_..., such as
// on_Thresh_Slider_valueChanged, are connected by name inside setupUi; the On_... slots are
// connected by hand below.
void DeqView::buildForm()
{
    ui = new Ui::DeqView;
    ui->setupUi(this);
    // Built inside the page's own show: the children are shown by hand.
    ui->scrollArea->show();
    PageStyles::darkenScrollBar(ui->scrollArea);
    backdrop = new ChannelBackdrop(ui->widget_deq, backgroundImages);

    // Both lists are filled before their index signals are connected. The first item put into an
    // empty combo box makes it current, and that change would otherwise be stored as an edit of
    // the band.
    ui->comboBox_Type->addItems(typeNames);
    for (const char *mode : kModeNames)
        ui->comboBox_Mode->addItem(QLabel::tr(mode));

    // The button ids are the band numbers 0 to 4, so idClicked can go straight to onDeq_ButtonObj.
    bandGroup = new QButtonGroup(this);
    const QList<QAbstractButton *> bandButtons = {ui->ToolBtn_DEQ1, ui->ToolBtn_DEQ2, ui->ToolBtn_DEQ3,
                                                  ui->ToolBtn_DEQ4, ui->ToolBtn_DEQ5};
    for (int b = 0; b < kBands; ++b)
        bandGroup->addButton(bandButtons.at(b), b);
    connect(bandGroup, &QButtonGroup::idClicked, this, &DeqView::onDeq_ButtonObj);

    EntryField::connect(ui->doubleSpinBox_Q, this, &DeqView::On_Q_Editing);
    EntryField::connect(ui->lineEdit_Freq, this, &DeqView::On_Freq_Editing);
    connect(ui->MaxEffect_Slider, &QSlider::valueChanged, this, &DeqView::On_Gain_ValueChange);
    EntryField::connect(ui->lineEdit_Max, this, &DeqView::On_Gain_Editing);
    connect(ui->comboBox_Mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DeqView::On_ComboBox_Mode_CurrentIndex);
    connect(ui->comboBox_Type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DeqView::On_ComboBox_Type_CurrentIndex);
    connect(ui->widget_sw, &SwitchButton::checkedChanged, this, &DeqView::On_ByPass_Clicked);
    // The page shows a stored bypass by emitting sigBypassChange; a change of the switch comes
    // back through On_ByPass_Clicked.
    connect(this, &DeqView::sigBypassChange, ui->widget_sw, &SwitchButton::ChangeBypass);

    channelGroup = new EqLinkButtons({ui->ToolBtn_A, ui->ToolBtn_B, ui->ToolBtn_C, ui->ToolBtn_D}, this);
    PageStyles::keepPlaceWhenHidden(ui->ToolBtn_D);
    // A link change concerns no single channel or band, so the notice carries NoChannel and -1.
    connect(channelGroup, &EqLinkButtons::groupsChanged, this,
            [this] { sendNotice(KindLinkGroups, TypeNumCH(TypeNumCH::NoChannel, 0), -1); });
    // Catches up with a setDeviceVariant call made before the form existed. A variant other than H
    // or F leaves the button as the form has it.
    if (variant == 'H' || variant == 'F')
        ui->ToolBtn_D->setVisible(variant == 'H');
    if (languageChanged)
        retranslateTexts();
}

// Entry fields are detached while this object is still a DeqView. Deleting ui frees just the
// struct of pointers; the widgets are children and go with the QWidget base. A page that was never
// shown deletes a null pointer, which is allowed.
DeqView::~DeqView()
{
    EntryField::detachChildren(this);
    delete ui;
}

// ---------------------------------------------------------------- texts

QString DeqView::formatThreshold(int v)
{
    // The stored value counts whole decibels up from -135: 0 reads "-135 dB", 100 reads "-35 dB".
    return QString::number(v - 135) + QStringLiteral(" dB");
}

QString DeqView::formatRatio(int v)
{
    return QString::number(v) + QStringLiteral(":1");
}

QString DeqView::formatAttack(int v)
{
    // One step is 2 ms: 25 reads "50 ms".
    return QString::number(v * 2) + QStringLiteral(" ms");
}

QString DeqView::formatRelease(int v)
{
    // One step is 8 ms, four times the attack step: 25 reads "200 ms".
    return QString::number(v * 8) + QStringLiteral(" ms");
}

QString DeqView::formatGain(int word)
{
    return EqValues::dbText(EqValues::maximumEffectDb(word));
}

void DeqView::retranslateTexts()
{
    ui->label_Mode->setText(QLabel::tr("启动模式"));
    ui->label_Ratio->setText(QLabel::tr("比率"));
    ui->label_Max->setText(QLabel::tr("最大效果"));
    ui->label_Attack->setText(QLabel::tr("启动"));
    ui->label_Release->setText(QLabel::tr("释放"));
    ui->label_Freq->setText(QLabel::tr("频率"));
    ui->label_Q->setText(QLabel::tr("Q值"));
    ui->label_Type->setText(QLabel::tr("滤波器类型"));
    ui->label_TH->setText(QLabel::tr("阀值"));
    // The items are renamed in place. Clearing and refilling the list would move the current index
    // and could store another mode.
    for (int i = 0; i < ui->comboBox_Mode->count(); ++i)
        ui->comboBox_Mode->setItemText(i, QLabel::tr(kModeNames[i]));
}

void DeqView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A form built later shows the texts of a language change too.
        languageChanged = true;
        if (ui)
            retranslateTexts();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- show

int DeqView::row() const
{
    // Outputs have record rows too, but no dynamic EQ page, so they end as -1 here like a channel
    // without a record.
    const int r = Codec::recordRow(channel.type, channel.num);
    return Channel::isInput(r) ? r : -1;
}

// The gate of the edit slots. The write lambdas index the table with row() and currentBand without
// checking them again, so a new edit slot has to ask this first.
bool DeqView::editable() const
{
    return identified && noticeEnabled && row() >= 0 && currentBand >= 0 && currentBand < kBands;
}

// Loads nothing itself; a refreshView has to follow to fill the background and the link buttons.
void DeqView::setDeviceVariant(char deviceVariant)
{
    identified = true;
    variant = deviceVariant;
    if (ui && (variant == 'H' || variant == 'F'))
        ui->ToolBtn_D->setVisible(variant == 'H');
}

void DeqView::refreshView(TypeNumCH ch)
{
    // The window's channel is kept whatever it is; only an input of an
    // identified device loads, and nothing is written before that.
    channel = ch;
    if (!ui)
        return;
    // Comes before the row check, so the highlight and sigSelectDot go out for an output as well;
    // initDeq stops by itself when the row is -1.
    selectBand(currentBand);
    if (!identified || row() < 0)
        return;
    refreshBackground();
    refreshLinkButtons();
}

// Fills the controls from currentBand of the shown input, and does nothing without a form, an
// input row or a valid band.
void DeqView::initDeq()
{
    const int r = row();
    if (!ui || r < 0 || currentBand < 0 || currentBand >= kBands)
        return;
    const int b = currentBand;
    ChannelData d;
    {
        // The lock covers just the copy. The values then belong to one state of the record, and no
        // slot started by a setValue runs while the lock is held.
        RecordsLock lock;
        d = AllData::channelTable[r];
    }
    // The rollback restores the previous value, not true. The show functions called below nest
    // their own guards, and these put back false, so the page stays quiet to the end of the load.
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    ui->Thresh_Slider->setValue(d.deqThreshold[b]);
    // Texts are set explicitly because setValue emits nothing when the value stays the same, and
    // the ratio slot returns before its text while the page is quiet.
    ui->label_Thresh->setText(formatThreshold(d.deqThreshold[b]));
    ui->spinBox_ratio->setValue(d.deqRatio[b]);
    ui->lineEdit_Ratio->setText(formatRatio(d.deqRatio[b]));
    ui->Attack_Slider->setValue(d.deqAttack[b]);
    ui->lineEdit_Attack->setText(formatAttack(d.deqAttack[b]));
    ui->Release_Slider->setValue(d.deqRelease[b]);
    ui->lineEdit_Release->setText(formatRelease(d.deqRelease[b]));
    showQ(d.deq.q[b]);
    ui->lineEdit_Freq->setText(QString::number(d.deq.freq[b]));
    showGain(d.deq.gain[b]);
    showMode(d.deqMode[b]);
    showType(d.deq.type[b]);
    emit sigBypassChange(d.deq.bypass[b]);
}

void DeqView::showMode(int mode)
{
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    // A mode byte of none of the four shows no mode.
    ui->comboBox_Mode->setCurrentIndex(mode >= 1 && mode <= ui->comboBox_Mode->count() ? mode - 1 : -1);
}

void DeqView::showType(int type)
{
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    // Types start at 0 and need no shift. A type of 3 or more has no entry and clears the
    // selection.
    ui->comboBox_Type->setCurrentIndex(type < ui->comboBox_Type->count() ? type : -1);
}

void DeqView::showQ(int tenths)
{
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    // The record holds Q in tenths: 12 shows as 1.2.
    ui->doubleSpinBox_Q->setValue(tenths / 10.0);
}

void DeqView::showGain(int word)
{
    // Without the guard the slider would call On_Gain_ValueChange, and showing a stored gain would
    // store and send it again.
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    ui->lineEdit_Max->setText(formatGain(word));
    ui->MaxEffect_Slider->setValue(word);
}

// Does not set currentBand, which initDeq loads from: callers have to set it to num first, or the
// highlight and the controls show different bands.
void DeqView::selectBand(int num)
{
    highlightBand(num);
    initDeq();
    emit sigSelectDot(num);
}

void DeqView::highlightBand(int num)
{
    // Every reload selects the band again: a frame whose sheet stays as it
    // is is not given it again, which would polish its controls once more.
    QWidget *const frames[kBands] = {ui->Widget_DEQ1, ui->Widget_DEQ2, ui->Widget_DEQ3, ui->Widget_DEQ4,
                                     ui->Widget_DEQ5};
    for (int b = 0; b < kBands; ++b) {
        const QString sheet = b == num ? QLatin1String(kSelectedBand) : QString();
        if (frames[b]->styleSheet() != sheet)
            frames[b]->setStyleSheet(sheet);
    }
}

// Adds the highlight to one frame without clearing the others or changing currentBand.
// highlightBand is the one that moves it.
void DeqView::SetClickedButton_Style(int num)
{
    if (!ui)
        return;
    QWidget *const frames[kBands] = {ui->Widget_DEQ1, ui->Widget_DEQ2, ui->Widget_DEQ3, ui->Widget_DEQ4,
                                     ui->Widget_DEQ5};
    if (num >= 0 && num < kBands)
        frames[num]->setStyleSheet(QLatin1String(kSelectedBand));
}

void DeqView::refreshBackground()
{
    const int r = row();
    if (r >= 0)
        backdrop->show(r);
}

void DeqView::refreshLinkButtons()
{
    const int r = row();
    // This can be called from outside before the first show, when channelGroup is still null.
    if (!ui || r < 0)
        return;
    KT_CLOG(lcUi) << QStringLiteral("测试联调数据") << AllData::linkGroupKey(r) + 1 << r;
    // The group starts unarmed, so it is armed here before its buttons show the links.
    channelGroup->setArmed(identified);
    channelGroup->refresh(r);
}

void DeqView::onDeq_ButtonObj(int num)
{
    if (num < 0 || num >= kBands)
        return;
    // Kept even without a form: the first show then opens on this band.
    currentBand = num;
    if (ui)
        selectBand(num);
}

void DeqView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    const int r = row();
    if (!ui || msg.ch != channel || r < 0)
        return;
    // These two reload the whole page and do not look at the message value, so they are handled
    // before it is read as a band.
    if (msg.kind == KindDeqBandReload || msg.kind == KindDeqReset) {
        refreshView(msg.ch);
        return;
    }
    ChannelData d;
    {
        RecordsLock lock;
        d = AllData::channelTable[r];
    }
    const int b = msg.value;
    // The record's own band count limits the message too, so a band the record does not use is
    // ignored.
    if (b < 0 || b >= EqValues::bandsInUse(d.deq.count, kBands))
        return;
    const QScopedValueRollback<bool> quiet(noticeEnabled, false);
    // Each case listed moves currentBand to the message's band, so the next edit of a control is
    // stored there.
    switch (msg.kind) {
    case KindDeqCurveBand:
        currentBand = b;
        showQ(d.deq.q[b]);
        ui->lineEdit_Freq->setText(QString::number(d.deq.freq[b]));
        showGain(d.deq.gain[b]);
        break;
    case KindDeqGain:
        currentBand = b;
        showGain(d.deq.gain[b]);
        break;
    case KindDeqQ:
        currentBand = b;
        showQ(d.deq.q[b]);
        break;
    case KindDeqFreq:
        currentBand = b;
        ui->lineEdit_Freq->setText(QString::number(d.deq.freq[b]));
        break;
    case KindDeqBypass:
        currentBand = b;
        emit sigBypassChange(d.deq.bypass[b]);
        break;
    case KindDeqMode:
        currentBand = b;
        showMode(d.deqMode[b]);
        break;
    case KindDeqRatio:
        currentBand = b;
        ui->spinBox_ratio->setValue(d.deqRatio[b]);
        ui->lineEdit_Ratio->setText(formatRatio(d.deqRatio[b]));
        break;
    case KindDeqAttack:
        currentBand = b;
        ui->Attack_Slider->setValue(d.deqAttack[b]);
        ui->lineEdit_Attack->setText(formatAttack(d.deqAttack[b]));
        break;
    case KindDeqRelease:
        currentBand = b;
        ui->Release_Slider->setValue(d.deqRelease[b]);
        ui->lineEdit_Release->setText(formatRelease(d.deqRelease[b]));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- edits

void DeqView::sendNotice(int kind, TypeNumCH ch, int value)
{
    notifyChange(this, Tag::Deq, MessageCtl::of(kind, ch, value));
}

// The member pointer picks which of the record's five-byte arrays is written, so one function
// serves threshold, ratio, attack, release and mode. Call it only after editable(). The cast keeps
// the low eight bits, so 256 would be stored as 0.
void DeqView::storeByte(quint8 (ChannelData::*field)[5], int value, int kind)
{
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(kind, channel, b),
                   [&] { (AllData::channelTable[row()].*field)[b] = quint8(value); });
}

void DeqView::on_Thresh_Slider_valueChanged(int value)
{
    // Set before the gate, so the text follows the slider even while nothing may be stored.
    ui->label_Thresh->setText(formatThreshold(value));
    if (editable())
        storeByte(&ChannelData::deqThreshold, value, KindDeqThreshold);
}

void DeqView::on_spinBox_ratio_valueChanged(int value)
{
    if (!editable())
        return;
    ui->lineEdit_Ratio->setText(formatRatio(value));
    storeByte(&ChannelData::deqRatio, value, KindDeqRatio);
}

void DeqView::on_Attack_Slider_valueChanged(int value)
{
    ui->lineEdit_Attack->setText(formatAttack(value));
    if (editable())
        storeByte(&ChannelData::deqAttack, value, KindDeqAttack);
}

void DeqView::on_Release_Slider_valueChanged(int value)
{
    ui->lineEdit_Release->setText(formatRelease(value));
    if (editable())
        storeByte(&ChannelData::deqRelease, value, KindDeqRelease);
}

// Takes tenths, as the record holds them, and needs editable() to have passed.
void DeqView::storeQ(int tenths)
{
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(KindDeqQ, channel, b),
                   [&] { AllData::channelTable[row()].deq.q[b] = quint8(tenths); });
}

void DeqView::on_doubleSpinBox_Q_valueChanged(double value)
{
    if (editable())
        storeQ(AllData::qToIndex(float(value)));
}

void DeqView::On_Q_Editing()
{
    if (!editable())
        return;
    // The spin box's own value, not its text: a decimal comma would read as
    // a whole number.
    const int tenths = AllData::qToIndex(float(ui->doubleSpinBox_Q->value()));
    // Puts the rounded value back into the box, so it shows what the byte can hold.
    showQ(tenths);
    // The box sent each value it took while the number was typed: the entry
    // only shows what was stored, unless it stores something new.
    bool stored = false;
    {
        RecordsLock lock;
        stored = AllData::channelTable[row()].deq.q[currentBand] == tenths;
    }
    if (!stored)
        storeQ(tenths);
}

void DeqView::On_Freq_Editing()
{
    if (!editable())
        return;
    const int hz = AllData::typedFrequency(ui->lineEdit_Freq->text());
    {
        const QScopedValueRollback<bool> quiet(noticeEnabled, false);
        // The field shows the frequency that is about to be stored, which need not be the text as
        // typed.
        ui->lineEdit_Freq->setText(QString::number(hz));
    }
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(KindDeqFreq, channel, b),
                   [&] { AllData::channelTable[row()].deq.freq[b] = hz; });
}

// Shared by the slider and the typed entry. Showing first brings text and slider to the same word,
// whichever of them was used.
void DeqView::storeGain(int word)
{
    showGain(word);
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(KindDeqGain, channel, b),
                   [&] { AllData::channelTable[row()].deq.gain[b] = quint16(word); });
}

void DeqView::On_Gain_Editing()
{
    if (!editable())
        return;
    // Whole decibels of the slider's range: 5.9 is 5, -3 is 0.
    const float typed = AllData::numericText(ui->lineEdit_Max->text()).toFloat();
    const int db = EqValues::wholeDb(typed, 0, 20);
    // The word counts tenths of a decibel from ZeroDbWord: 5 dB is stored as ZeroDbWord + 50.
    storeGain(db * 10 + EqValues::ZeroDbWord);
}

void DeqView::On_Gain_ValueChange()
{
    if (editable())
        storeGain(ui->MaxEffect_Slider->value());
}

void DeqView::On_ComboBox_Mode_CurrentIndex()
{
    const int index = ui->comboBox_Mode->currentIndex();
    if (!editable() || index < 0)
        return;
    // The inverse of showMode: index 2, "Boost Above", is stored as 3.
    storeByte(&ChannelData::deqMode, index + 1, KindDeqMode);
}

void DeqView::On_ComboBox_Type_CurrentIndex()
{
    const int index = ui->comboBox_Type->currentIndex();
    if (!editable() || index < 0)
        return;
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(KindDeqType, channel, b),
                   [&] { AllData::channelTable[row()].deq.type[b] = quint8(index); });
}

void DeqView::On_ByPass_Clicked(bool checked)
{
    if (!editable()) {
        // Before a device is known the switch slides back.
        const int r = row();
        // With noticeEnabled off the change came from the page itself and there is nothing to put
        // back.
        if (noticeEnabled && r >= 0) {
            RecordsLock lock;
            const int stored = AllData::channelTable[r].deq.bypass[currentBand];
            // Unlocked before the switch is touched: a change signal from it would enter this slot
            // again, and the slot takes the lock itself.
            lock.unlock();
            ui->widget_sw->ChangeBypass(stored);
        }
        return;
    }
    const int b = currentBand;
    writeAndNotify(this, Tag::Deq, MessageCtl::of(KindDeqBypass, channel, b),
                   [&] { AllData::channelTable[row()].deq.bypass[b] = checked ? 1 : 0; });
}
