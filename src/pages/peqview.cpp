/*
 * Shows the parametric bands of one channel and carries changes both ways between the controls and
 * the channel's record. A user's edit must pass editable, is written under the records lock, and
 * then leaves as a notice. A reload or an incoming message copies the record and sets the controls
 * while editEnabled is false, so the change signals this raises are ignored. currentCh, turned
 * into a table row by row(), picks the record. The form is built at the first show, so methods
 * that may run earlier test ui first.
 */
#include "peqview.h"
#include "ui_peqview.h"

#include "alldata.h"
#include "channelbackdrop.h"
#include "codecbytes.h"
#include "entryfield.h"
#include "eqlinkbuttons.h"
#include "eqvalues.h"
#include "uilog.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalMapper>

#include <algorithm>
#include <cmath>

namespace {

// mapBands takes the page's control arrays by reference with this length, so it must equal the 15
// of the header or the calls do not compile.
constexpr int kBands = EqValues::PeqControls;
constexpr int kButtons = 8;

bool isAllPass(int type)
{
    return type == FilterType::AllPass1 || type == FilterType::AllPass2;
}

// Q is kept in tenths: 7 reads "0.7" and 100 reads "10.0".
QString qText(int tenths)
{
    return QString::number(tenths / 10.0, 'f', 1);
}

// A control of the form by its name; the form has every band's.
template<typename T>
T *formChild(QWidget *page, const QString &name)
{
    T *child = page->findChild<T *>(name);
    // The name must match an object name in the form; a debug build stops here if it does not.
    Q_ASSERT(child);
    return child;
}

// Connects signal `signal` of every control to `mapper` under its band.
template<typename Control, typename Signal>
void mapBands(Control *const (&controls)[kBands], Signal signal, QSignalMapper *mapper)
{
    // The parameterless map() finds the band by its sender, and the mapper emits mappedInt with
    // it. The signal's own value is dropped on the way, so the handlers read the control again.
    for (int b = 0; b < kBands; ++b) {
        mapper->setMapping(controls[b], b);
        QObject::connect(controls[b], signal, mapper, qOverload<>(&QSignalMapper::map));
    }
}

} // namespace

PeqView::PeqView(QWidget *parent)
    : QWidget(parent)
{
    currentCh = TypeNumCH(TypeNumCH::Input, 0);
    // The position in this list is the type number in the record: the combo index is stored as it
    // is and read back the same way. Reordering the names would change what stored types mean.
    typeNames = QStringList{QStringLiteral("PEQ"), QStringLiteral("LSEQ"), QStringLiteral("HSEQ"),
                            QStringLiteral("AP1"), QStringLiteral("AP2")};
    // refreshView hands the backdrop a record row, so the pictures stand in row order: four
    // inputs, then eight outputs.
    for (const char *name : {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"})
        channelImages << QStringLiteral(":/img/image/back_%1.png").arg(QLatin1String(name));
}

void PeqView::showEvent(QShowEvent *event)
{
    // An earlier refreshView could only remember the channel, so the load has to follow the build
    // here.
    if (!ui) {
        buildForm();
        refreshView(currentCh);
    }
    QWidget::showEvent(event);
}

void PeqView::buildForm()
{
    ui = new Ui::PeqView;
    ui->setupUi(this);
    // Built inside the page's own show: the children are shown by hand.
    ui->scrollArea->show();
    PageStyles::darkenScrollBar(ui->scrollArea);
    backdrop = new ChannelBackdrop(ui->PeqWidget, channelImages);

    for (int b = 0; b < kBands; ++b) {
        // Object names count bands from 1 and the arrays from 0: sliders[0] is VSlider_Gain_1.
        const QString n = QString::number(b + 1);
        sliders[b] = formChild<QSlider>(this, QStringLiteral("VSlider_Gain_") + n);
        gainEdits[b] = formChild<QLineEdit>(this, QStringLiteral("lineEdit_Gain_") + n);
        qEdits[b] = formChild<QLineEdit>(this, QStringLiteral("lineEdit_Q_") + n);
        freqEdits[b] = formChild<QLineEdit>(this, QStringLiteral("lineEdit_Freq_") + n);
        typeCombos[b] = formChild<QComboBox>(this, QStringLiteral("comboBox_Type_") + n);
    }
    // Filled before they are connected, so filling reports nothing.
    for (QComboBox *combo : typeCombos)
        combo->addItems(typeNames);

    gainMapper = new QSignalMapper(this);
    typeMapper = new QSignalMapper(this);
    // valueChanged also fires when code moves a slider, so On_Gain_ValueChange relies on
    // editEnabled to tell a user's move from a load.
    mapBands(sliders, &QSlider::valueChanged, gainMapper);
    mapBands(typeCombos, qOverload<int>(&QComboBox::currentIndexChanged), typeMapper);
    connect(gainMapper, &QSignalMapper::mappedInt, this, &PeqView::On_Gain_ValueChange);
    for (int b = 0; b < kBands; ++b) {
        EntryField::connect(gainEdits[b], this, [this, b] { On_Gain_Editing(b); });
        EntryField::connect(qEdits[b], this, [this, b] { On_Q_Editing(b); });
        EntryField::connect(freqEdits[b], this, [this, b] { On_Freq_Editing(b); });
    }
    connect(typeMapper, &QSignalMapper::mappedInt, this, &PeqView::On_ComboBox_Type_CurrentIndex);

    channelGroup = new EqLinkButtons({ui->pushButton, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4,
                                      ui->pushButton_5, ui->pushButton_6, ui->pushButton_7, ui->pushButton_8},
                                     this);
    for (int id = 0; id < kButtons; ++id) {
        // A variant without the channel keeps the button's place.
        PageStyles::keepPlaceWhenHidden(channelGroup->button(id));
    }
    // Sends the notice alone and writes no record here; it carries NoChannel instead of the
    // channel on show.
    connect(channelGroup, &EqLinkButtons::groupsChanged, this,
            [this] { notifyChange(this, Tag::Peq, MessageCtl::of(KindLinkGroups, TypeNumCH(TypeNumCH::NoChannel, 0))); });
    if (languageChanged)
        retranslateTexts();
}

PeqView::~PeqView()
{
    EntryField::detachChildren(this);
    delete ui;
}

QString PeqView::gainText(int word)
{
    // A word below 0 is shown as word 0.
    return EqValues::dbText(EqValues::parametricDb(std::max(word, 0)));
}

int PeqView::row() const
{
    // Callers must rule out a negative row before they index channelTable with it.
    return Codec::recordRow(currentCh.type, currentCh.num);
}

void PeqView::notify(int kind, int value)
{
    notifyChange(this, Tag::Peq, MessageCtl::of(kind, currentCh, value));
}

QSlider *PeqView::Get_Gain_SliderValue(int num)
{
    // Null before the form is built as well as for a band out of range, so the caller has to test
    // the result.
    return ui && num >= 0 && num < kBands ? sliders[num] : nullptr;
}

QLineEdit *PeqView::Get_Gain_QLinEdit(int num)
{
    return ui && num >= 0 && num < kBands ? gainEdits[num] : nullptr;
}

// ---------------------------------------------------------------- reload

void PeqView::setDeviceVariant(char deviceVariant)
{
    identified = true;
    variant = deviceVariant;
    if (ui)
        showVariant();
}

void PeqView::refreshView(TypeNumCH ch)
{
    // Kept even without a form, so the first show loads the channel asked for last.
    currentCh = ch;
    if (!ui)
        return;
    showSide();
    // Lowered before the return below: without a device or a row the controls do not show this
    // channel's record, and an edit of them must not reach it.
    editEnabled = false;
    const int r = row();
    if (!identified || r < 0)
        return;
    showVariant();
    ChannelData d;
    {
        RecordsLock lock;
        // One copy under the lock gives every band from the same moment and leaves the widget work
        // outside the lock.
        d = AllData::channelTable[r];
    }
    for (int b = 0; b < kBands; ++b)
        loadBand(d, b);
    backdrop->show(r);
    refreshLinkButtons();
    // Raised last, when the controls match the record. The guards inside loadBand only put back
    // the false they found.
    editEnabled = true;
}

// Button id k stands for channel k of the page's side.
void PeqView::showSide()
{
    const bool input = currentCh.type == TypeNumCH::Input;
    channelGroup->setFirstChannel(input ? 0 : Channel::FirstOutput);
    static const char *const inputNames[] = {"A", "B", "C", "D"};
    for (int id = 0; id < kButtons; ++id) {
        QAbstractButton *b = channelGroup->button(id);
        // Only inputs A to D have a button. Leaving the loop step here also keeps id within the
        // four entries of inputNames.
        if (input && id >= Channel::InputCount) {
            b->hide();
            continue;
        }
        b->setText(input ? QLatin1String(inputNames[id]) : QString::number(id + 1));
    }
}

void PeqView::showVariant()
{
    // Another variant leaves the buttons as showSide set them.
    if (variant != 'H' && variant != 'F')
        return;
    const bool full = variant == 'H';
    if (currentCh.type == TypeNumCH::Input) {
        channelGroup->button(3)->setVisible(full);
    } else {
        // Starts at 3 because an input can have hidden button 3 and showSide hides 4 to 7 for
        // inputs. Ids 3 to 5 come back for both variants, 6 and 7 only for 'H'.
        for (int id = 3; id < kButtons; ++id)
            channelGroup->button(id)->setVisible(full || id < 6);
    }
}

void PeqView::loadBand(const ChannelData &d, int band)
{
    // The guard restores the earlier value at the end of the scope, so it nests: inside
    // refreshView the flag stays false, and after a message it is what it was before.
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    showGain(band, d.peq.gain[band]);
    qEdits[band]->setText(qText(d.peq.q[band]));
    freqEdits[band]->setText(QString::number(d.peq.freq[band]));
    const int type = d.peq.type[band];
    // A type without a name in the list leaves the combo box as it was.
    if (type < typeNames.size())
        typeCombos[band]->setCurrentIndex(type);
    // Must follow showGain, which puts the slider at the stored word; for an all-pass type this
    // then moves it to 0 dB.
    showGainEnabled(band, type);
}

void PeqView::showGain(int band, int word)
{
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    sliders[band]->setValue(word);
    // Made from the word and not read back from the slider, which Qt holds within its range.
    gainEdits[band]->setText(gainText(word));
}

void PeqView::showGainEnabled(int band, int type)
{
    const bool allPass = isAllPass(type);
    if (allPass) {
        // The record keeps its word; the text goes on showing it.
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        sliders[band]->setValue(EqValues::ZeroDbWord);
    }
    sliders[band]->setEnabled(!allPass);
    gainEdits[band]->setEnabled(!allPass);
}

void PeqView::refreshLinkButtons()
{
    const int r = row();
    if (!ui || r < 0)
        return;
    channelGroup->setArmed(identified);
    channelGroup->refresh(r);
}

void PeqView::onMessageHandle(QString send, MessageCtl msg)
{
    KT_CLOG(lcUi) << QStringLiteral("测试数据标志位") << send << msg.kind;
    const int r = row();
    // A notice about another channel is dropped; that channel's values are loaded when the page
    // turns to it.
    if (!ui || msg.ch != currentCh || r < 0)
        return;
    ChannelData d;
    {
        RecordsLock lock;
        d = AllData::channelTable[r];
    }
    const int b = msg.value;
    // msg.value is a band number here. A negative one, or one at or past the count in use, fails;
    // the cases that reload every band do not look at it.
    const bool band = b >= 0 && b < EqValues::bandsInUse(d.peq.count, kBands);
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    // The message says only what changed; the new value comes from the record copy.
    switch (msg.kind) {
    case KindPeqCurveBand:
    case KindPeqReset:
        for (int i = 0; i < kBands; ++i)
            loadBand(d, i);
        break;
    case KindPeqGain:
        if (band)
            showGain(b, d.peq.gain[b]);
        break;
    case KindPeqFreq:
        if (band)
            freqEdits[b]->setText(QString::number(d.peq.freq[b]));
        break;
    case KindPeqQ:
        if (band)
            qEdits[b]->setText(qText(d.peq.q[b]));
        break;
    case KindPeqType:
        if (band && d.peq.type[b] < typeNames.size())
            typeCombos[b]->setCurrentIndex(d.peq.type[b]);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- edits

bool PeqView::editable(int num) const
{
    return editEnabled && row() >= 0 && num >= 0 && num < kBands;
}

// One band field into the record, its text into its field (which reports
// nothing meanwhile), then the notice.
template<typename T>
void PeqView::storeBand(int num, T (EqBlock::*field)[EqBlock::MaxBands], int value, QLineEdit *edit,
                        const QString &text, int kind)
{
    // Not checked here: the handlers call editable first, which rules out a negative row and a
    // band outside the arrays.
    const int r = row();
    {
        // T is the element type of the chosen field, deduced from the member pointer, so value is
        // converted to what the record holds.
        RecordsLock lock;
        (AllData::channelTable[r].peq.*field)[num] = T(value);
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        edit->setText(text);
    }
    notify(kind, num);
}

void PeqView::On_Gain_ValueChange(int num)
{
    if (!editable(num))
        return;
    const int word = sliders[num]->value();
    storeBand(num, &EqBlock::gain, word, gainEdits[num], gainText(word), KindPeqGain);
}

void PeqView::On_Gain_Editing(int num)
{
    if (!editable(num))
        return;
    // Whole decibels only: 3.7 is 3, -2.5 is -2.
    const float typed = AllData::numericText(gainEdits[num]->text()).toFloat();
    const int db = EqValues::wholeDb(typed, -40, 20);
    // The word counts tenths of a decibel from ZeroDbWord: typed 3.7 gives db 3 and ZeroDbWord +
    // 30.
    const int word = db * 10 + EqValues::ZeroDbWord;
    {
        // Without the guard the slider's handler would store and report the same gain a second
        // time.
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        sliders[num]->setValue(word);
    }
    storeBand(num, &EqBlock::gain, word, gainEdits[num], gainText(word), KindPeqGain);
}

void PeqView::On_Q_Editing(int num)
{
    if (!editable(num))
        return;
    const int tenths = AllData::qToIndex(AllData::numericText(qEdits[num]->text()).toFloat());
    // The field is rewritten from the stored tenths, so it shows what the record got and not what
    // was typed.
    storeBand(num, &EqBlock::q, tenths, qEdits[num], qText(tenths), KindPeqQ);
}

void PeqView::On_Freq_Editing(int num)
{
    if (!editable(num))
        return;
    const int hz = AllData::typedFrequency(freqEdits[num]->text());
    storeBand(num, &EqBlock::freq, hz, freqEdits[num], QString::number(hz), KindPeqFreq);
}

void PeqView::On_ComboBox_Type_CurrentIndex(int num)
{
    const int r = row();
    if (!editable(num))
        return;
    const int type = typeCombos[num]->currentIndex();
    // Qt gives -1 when no entry is selected; cast to quint8 that would be stored as 255.
    if (type < 0)
        return;
    int word = 0;
    {
        RecordsLock lock;
        ChannelData &d = AllData::channelTable[r];
        d.peq.type[num] = quint8(type);
        // Read together with the type change, for the branch that shows the gain again.
        word = d.peq.gain[num];
    }
    // Runs after the lock scope: moving the slider can enter storeBand, which takes the lock
    // itself and sends a notice that must not go out under it.
    if (isAllPass(type)) {
        // An all-pass band has no gain: its slider goes to 0 dB, which the
        // slider's own handler stores and reports when it moves.
        sliders[num]->setValue(EqValues::ZeroDbWord);
        sliders[num]->setEnabled(false);
        gainEdits[num]->setEnabled(false);
    } else {
        // Leaving an all-pass type shows the record's gain again, quietly, and frees both
        // controls.
        showGain(num, word);
        showGainEnabled(num, type);
    }
    // For an all-pass type a gain notice from the moving slider has gone out before this one.
    notify(KindPeqType, num);
}

void PeqView::retranslateTexts()
{
    ui->label_Freq->setText(QLabel::tr("Freq"));
    ui->label_Q->setText(QLabel::tr("Q"));
    ui->label_Type->setText(QLabel::tr("Type"));
}

void PeqView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A form built later shows the texts of a language change too.
        languageChanged = true;
        if (ui)
            retranslateTexts();
    }
    QWidget::changeEvent(event);
}
