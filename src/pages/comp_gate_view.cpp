/*
 * Edits the noise gate of one selected input and the compressor of one selected output, and draws
 * both curves. A table gives each parameter its range, scale, record byte and notice number, so
 * the slider and field slots only name their row and share sliderMoved and fieldFinished. A user's
 * change goes from the widget into the channel record and out as a notice. A reload goes from the
 * record to the widgets with `updating` set, which keeps it from being sent back. ensureBuilt sets
 * up the form late, so variant and language changes that come earlier are held as state until
 * then.
 */
#include "comp_gate_view.h"
#include "ui_comp_gate_view.h"

#include "alldata.h"
#include "entryfield.h"
#include "lazyform.h"
#include "messagekinds.h"
#include "pagenotice.h"

#include <QButtonGroup>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// How a row's slider position (the record byte) is shown, stored and sent.
struct RowSpec
{
    int minimum;                 // slider range, also the value field's clamp
    int maximum;
    int factor;                  // shown = value * factor + offset
    int offset;
    const char *unit;            // nullptr: the ratio text
    // A pointer to member lets the same code read or write this byte in whichever channel's record
    // is selected.
    quint8 ChannelData::*byte;
    int kind;
    int sub;                     // the notice's value: which parameter
};

// The rows stand in the order of the Row values, which index this table as well as the sliders and
// fields. Example: a gate level byte of 55 shows 55 * 1 - 135 = -80 dB, and a release byte of 10
// shows 10 * 8 + 0 = 80 ms.
const RowSpec kRows[Comp_Gate_View::RowCount] = {
    {0, 96, 1, -135, " dB", &ChannelData::gateLevel, KindGate, 2},
    {1, 250, 2, 0, " ms", &ChannelData::gateAttack, KindGate, 3},
    {1, 250, 2, 0, " ms", &ChannelData::gateHold, KindGate, 4},
    {1, 250, 8, 0, " ms", &ChannelData::gateRelease, KindGate, 5},
    {85, 155, 1, -135, " dB", &ChannelData::compLevel, KindComp, 2},
    {0, 100, 1, 0, nullptr, &ChannelData::compRatio, KindComp, 3},
    {1, 250, 2, 0, " ms", &ChannelData::compAttack, KindComp, 4},
    {1, 250, 8, 0, " ms", &ChannelData::compRelease, KindComp, 5},
    {68, 92, 1, -80, " dB", &ChannelData::compThreshold, KindComp, 6},
};

// The mode has buttons instead of a slider row, so its notice number stands apart from the table.
constexpr int kModeSub = 7;
constexpr int kCurveActive = 127;
// Knee radius of the hard, medium and soft modes, in curve pixels.
constexpr int kKnees[] = {0, 20, 50};
// Has to match both kKnees and the buttons in modeGroup: a mode below this count indexes the one
// and looks up the other without a further check.
constexpr int kModeCount = 3;
constexpr int kHiddenInput = 3;            // input D on a three-input device
constexpr int kFirstHiddenOutput = 6;      // outputs 7 and 8 on a six-output device

const char *const kModeStyle = "border:1px solid black;background-color: rgba(20, 20, 20,150);";
const char *const kSelectedModeStyle = "border:1px solid black;background-color: rgb(20, 20, 230);";
// One colour per input, indexed by the input number.
const QColor kMarkerColours[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 0, 255)};

// The dB a level or threshold byte stands for.
int rowDb(Comp_Gate_View::Row row, int value)
{
    // A compressor level byte of 85 gives -50 dB and 155 gives 20 dB; a threshold byte of 80 gives
    // 0 dB.
    return value * kRows[row].factor + kRows[row].offset;
}

int clampToRow(Comp_Gate_View::Row row, int value)
{
    // For bytes that reach a curve without passing through a slider, which would have stopped them
    // at its ends.
    return std::clamp(value, kRows[row].minimum, kRows[row].maximum);
}

void setStyleSheets(QWidget *const *widgets, int count, const QString &style)
{
    for (int i = 0; i < count; ++i)
        widgets[i]->setStyleSheet(style);
}

} // namespace

Comp_Gate_View::Comp_Gate_View(QWidget *parent)
    : QWidget(parent)
{
}

void Comp_Gate_View::ensureBuilt()
{
    // The rest runs only in the call that sets up the form, so the groups are not created and
    // connected twice.
    if (!setUpFormLazily(ui, this))
        return;

    // Sliders and fields are listed in the order of kRows. A widget out of place would show and
    // store another parameter's byte.
    QSlider *const formSliders[RowCount] = {
        ui->horizontalSlider_gate_level, ui->horizontalSlider_gate_attck, ui->horizontalSlider_gate_hold,
        ui->horizontalSlider_gate_release, ui->horizontalSlider_comp_level, ui->horizontalSlider_comp_ratio,
        ui->horizontalSlider_comp_attck, ui->horizontalSlider_comp_release, ui->horizontalSlider_comp_threshold,
    };
    QLineEdit *const formFields[RowCount] = {
        ui->lineEdit_gate_level, ui->lineEdit_gate_attck, ui->lineEdit_gate_hold,
        ui->lineEdit_gate_release, ui->lineEdit_comp_level, ui->lineEdit_comp_ratio,
        ui->lineEdit_comp_attck, ui->lineEdit_comp_release, ui->lineEdit_comp_threshold,
    };
    std::copy(std::begin(formSliders), std::end(formSliders), std::begin(sliders));
    std::copy(std::begin(formFields), std::end(formFields), std::begin(fields));
    QWidget *const formInputs[] = {ui->widget_InCH_1, ui->widget_InCH_2, ui->widget_InCH_3, ui->widget_InCH_4};
    QWidget *const formOutputs[] = {ui->widget_OutCH_1, ui->widget_OutCH_2, ui->widget_OutCH_3, ui->widget_OutCH_4,
                                    ui->widget_OutCH_5, ui->widget_OutCH_6, ui->widget_OutCH_7, ui->widget_OutCH_8};
    std::copy(std::begin(formInputs), std::end(formInputs), std::begin(inputHolders));
    std::copy(std::begin(formOutputs), std::end(formOutputs), std::begin(outputHolders));

    for (QLineEdit *field : fields)
        field->setReadOnly(true);

    // The button ids are the input numbers, which the handler uses as record indexes.
    auto *inputGroup = new QButtonGroup(this);
    const QList<QAbstractButton *> inputButtons{ui->toolButton_InCH_1, ui->toolButton_InCH_2, ui->toolButton_InCH_3,
                                               ui->toolButton_InCH_4};
    for (int i = 0; i < inputButtons.size(); ++i)
        inputGroup->addButton(inputButtons[i], i);
    connect(inputGroup, &QButtonGroup::idClicked, this, &Comp_Gate_View::onInCH_ButtonObj);

    // These ids count from 0 within the outputs; Channel::FirstOutput is added where a record is
    // reached.
    auto *outputGroup = new QButtonGroup(this);
    const QList<QAbstractButton *> outputButtons{ui->toolButton_OutCH_1, ui->toolButton_OutCH_2,
                                                ui->toolButton_OutCH_3, ui->toolButton_OutCH_4,
                                                ui->toolButton_OutCH_5, ui->toolButton_OutCH_6,
                                                ui->toolButton_OutCH_7, ui->toolButton_OutCH_8};
    for (int i = 0; i < outputButtons.size(); ++i)
        outputGroup->addButton(outputButtons[i], i);
    connect(outputGroup, &QButtonGroup::idClicked, this, &Comp_Gate_View::onOutCH_ButtonObj);

    // The ids double as the stored compMode values and as indexes into kKnees.
    modeGroup = new QButtonGroup(this);
    modeGroup->addButton(ui->toolButton_hard, 0);
    modeGroup->addButton(ui->toolButton_medium, 1);
    modeGroup->addButton(ui->toolButton_soft, 2);
    connect(modeGroup, &QButtonGroup::idClicked, this, &Comp_Gate_View::onCompModeButtonObj);

    ui->widget_comp_view->setParameters(-50, 0, kCurveActive, 0, 0);
    // The scale ends at -135 dB, which a gate level byte of 0 shows. The highest byte of that row,
    // 96, shows -39 dB.
    ui->widget_gate_view->setRange(0, -135);
    ui->widget_gate_view->setStep(15, 1);
    // The markers wait at the bottom of the scale until showGateMarkers has an identified device's
    // levels to show.
    for (int i = 0; i < Channel::InputCount; ++i)
        ui->widget_gate_view->setPoint(unsigned(i), -135.0f, kMarkerColours[i]);
    // Gives the curve a knee and lights a button even without a device, when reloadCompressor
    // returns early.
    showCompMode(0);
    // A variant that came before the form was only stored, so the buttons are matched to it now; 0
    // means that none has come yet.
    if (variant != 0)
        showVariant();

    // Setting the sliders runs their handlers. With `updating` set these move the curves but
    // neither store nor send.
    const QScopedValueRollback<bool> quiet(updating, true);
    reloadGate();
    reloadCompressor();
    if (languageChanged)
        applyTexts();
}

void Comp_Gate_View::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so the page has its widgets and values when it
    // first appears.
    ensureBuilt();
    QWidget::showEvent(event);
}

Comp_Gate_View::~Comp_Gate_View()
{
    EntryField::detachChildren(this);
    delete ui;
}

// The value is not clamped, so a record byte beyond the slider's range is shown as it is. The row
// without a unit gets its text from AllData.
QString Comp_Gate_View::rowText(Row row, int value)
{
    const RowSpec &spec = kRows[row];
    if (!spec.unit)
        return AllData::ratioText(unsigned(value));
    return QString::number(value * spec.factor + spec.offset) + QLatin1String(spec.unit);
}

int Comp_Gate_View::rowValue(Row row, const QString &text)
{
    // Undoes rowText: "-80 dB" is cut to "-80" and gives (-80 + 135) / 1 = 55. The division drops
    // the remainder, so a release of "100 ms" gives 100 / 8 = 12, which reads back as 96 ms.
    const RowSpec &spec = kRows[row];
    // The ratio text has no way back to a byte. fieldFinished handles that row before it would get
    // here.
    if (!spec.unit)
        return -1;
    // The number before the unit; no number reads as 0.
    const QString number = text.split(QLatin1String(spec.unit), Qt::KeepEmptyParts).first();
    // A text without the exact unit stays whole: "80" still reads as 80, but "80dB" is no number.
    // The 0 that results is then scaled and clamped like any other entry, so it gives the gate
    // level its maximum of 96 and a time row its minimum of 1.
    const qint64 shown = number.toInt(nullptr, 10);
    // In 64 bits, because a number near the limit of int plus an offset of 135 would overflow an
    // int.
    const qint64 value = (shown - spec.offset) / spec.factor;
    return int(std::clamp<qint64>(value, spec.minimum, spec.maximum));
}

int Comp_Gate_View::rowChannel(Row row) const
{
    // The kind decides the side: gate rows belong to the selected input, all others to the
    // selected output.
    return kRows[row].kind == KindGate ? m_selectedInput : Channel::FirstOutput + m_selectedOutput;
}

void Comp_Gate_View::sendChange(quint16 kind, TypeNumCH ch, int value)
{
    // Sends without writing a record, for an entry that leaves the value as it was.
    notifyChange(this, Tag::CompGate, MessageCtl::of(kind, ch, value));
}

void Comp_Gate_View::storeAndSend(Row row, int value)
{
    // The notice says which parameter changed, not its new value, which is found in the record.
    // The cast to a byte below does not clamp, so the value has to lie within the row's range
    // already; no row goes above 250.
    const RowSpec &spec = kRows[row];
    const int channel = rowChannel(row);
    channelPair = channelToTypeNum(channel);
    writeAndNotify(this, Tag::CompGate, MessageCtl::of(spec.kind, channelPair, spec.sub),
                   [&] { AllData::channelTable[channel].*spec.byte = quint8(value); });
}

void Comp_Gate_View::sliderMoved(Row row, int value)
{
    // The curves follow every position, a reload's too.
    switch (row) {
    case GateLevel:
        ui->widget_gate_view->setValue(unsigned(m_selectedInput), float(rowDb(row, value)));
        break;
    case CompLevel:
        ui->widget_comp_view->setLevel(rowDb(row, value));
        break;
    case CompRatio:
        ui->widget_comp_view->setRatio(value);
        break;
    case CompThreshold:
        ui->widget_comp_view->setThreshold(rowDb(row, value));
        break;
    default:
        break;
    }
    // A reload ends here: it fills the fields itself, and sending would return the records' own
    // values as if the user had changed them.
    if (updating)
        return;
    fields[row]->setText(rowText(row, value));
    // Only the gate level has a marker for each input, so the other rows leave the linked
    // channels' display alone.
    if (row == GateLevel)
        moveGroupMarkers(value);
    storeAndSend(row, value);
}

void Comp_Gate_View::moveGroupMarkers(int value)
{
    // The core copies the level to every member of the input's group.
    for (int member : AllData::linkGroupMembers(m_selectedInput)) {
        // Members without a gate marker are passed over: outputs, and input D on an 'F' device.
        if (Channel::isInput(member) && inputShown(member))
            ui->widget_gate_view->setValue(unsigned(member), float(rowDb(GateLevel, value)));
    }
}

void Comp_Gate_View::fieldFinished(Row row)
{
    // Clearing the focus below would finish the edit a second time.
    if (finishing)
        return;
    // The rollback also resets the flag on the early return of the ratio row.
    const QScopedValueRollback<bool> once(finishing, true);
    QLineEdit *field = fields[row];
    if (row == CompRatio) {
        // Its text is not read back: the shown ratio goes out again.
        field->clearFocus();
        channelPair = channelToTypeNum(rowChannel(row));
        sendChange(KindComp, channelPair, kRows[row].sub);
        return;
    }
    // The text is read before the slider moves, because the slider's handler overwrites the field.
    const int value = rowValue(row, field->text());
    // A slider that moves stores and sends through its own handler first.
    sliders[row]->setValue(value);
    field->clearFocus();
    // Replaces what was typed with what is stored: "100 ms" in a release field becomes "96 ms",
    // even where the slider was already at 12 and did not move.
    field->setText(rowText(row, value));
    // A slider already at this value emits nothing, so without this call the finished entry would
    // not be sent.
    storeAndSend(row, value);
}

void Comp_Gate_View::onCompModeButtonObj(int num)
{
    // Checked before anything is shown or stored, as the number is written to the record as it
    // stands.
    if (num < 0 || num >= kModeCount)
        return;
    const int channel = Channel::FirstOutput + m_selectedOutput;
    showCompMode(num);
    channelPair = channelToTypeNum(channel);
    writeAndNotify(this, Tag::CompGate, MessageCtl::of(KindComp, channelPair, kModeSub),
                   [&] { AllData::channelTable[channel].compMode = quint8(num); });
}

void Comp_Gate_View::showCompMode(int mode)
{
    // All buttons go back to the plain style first, so the previous mode does not stay lit beside
    // the new one.
    for (QAbstractButton *b : modeGroup->buttons())
        b->setStyleSheet(QLatin1String(kModeStyle));
    // A mode the device should not hold selects nothing and keeps the knee.
    if (mode < 0 || mode >= kModeCount)
        return;
    ui->widget_comp_view->setKnee(kKnees[mode]);
    modeGroup->button(mode)->setStyleSheet(QLatin1String(kSelectedModeStyle));
}

void Comp_Gate_View::onInCH_ButtonObj(int num)
{
    // A refused input leaves the old selection and its mark in place.
    if (!Channel::isInput(num) || !inputShown(num))
        return;
    // Marking adds a border to one holder and removes none, so the previous mark has to go before
    // the selection changes.
    clearInputMarks();
    m_selectedInput = num;
    {
        // Choosing a channel only shows it: a reload that sent its values
        // would push them onto the rest of a link group.
        const QScopedValueRollback<bool> quiet(updating, true);
        reloadGate();
    }
    // reloadGate marks the input only once a device is identified; this call shows the choice
    // before that too.
    markInputChannel(num);
}

void Comp_Gate_View::onOutCH_ButtonObj(int num)
{
    if (num < 0 || num >= Channel::OutputCount || !outputShown(num))
        return;
    // The same order as for the inputs: marks off, new selection, quiet reload, mark on.
    clearOutputMarks();
    m_selectedOutput = num;
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        reloadCompressor();
    }
    markOutputChannel(num);
}

bool Comp_Gate_View::inputShown(int input) const
{
    // While no variant is known every input counts as shown; only an 'F' takes one away.
    return variant != 'F' || input != kHiddenInput;
}

bool Comp_Gate_View::outputShown(int output) const
{
    return variant != 'F' || output < kFirstHiddenOutput;
}

void Comp_Gate_View::setDeviceVariant(char deviceVariant)
{
    // Set even for an unknown variant: the records may then be shown, while the variant and the
    // visible channels stay as they were.
    identified = true;
    if (deviceVariant != 'H' && deviceVariant != 'F')
        return;
    variant = deviceVariant;
    if (!ui) {
        // The form loads the selection when it is set up; a channel this
        // device lacks cannot stay selected.
        if (!inputShown(m_selectedInput))
            m_selectedInput = 0;
        if (!outputShown(m_selectedOutput))
            m_selectedOutput = 0;
        return;
    }
    showVariant();
    // An 'H' device has every channel, so whatever is selected can stay.
    if (variant == 'H')
        return;
    // A channel this device lacks cannot stay selected.
    if (!inputShown(m_selectedInput))
        onInCH_ButtonObj(0);
    // Goes through the button's handler, so the marks and the compressor values move to output 1
    // together with the selection.
    if (!outputShown(m_selectedOutput))
        onOutCH_ButtonObj(0);
}

void Comp_Gate_View::showVariant()
{
    const bool full = variant == 'H';
    ui->toolButton_InCH_4->setVisible(full);
    ui->toolButton_OutCH_7->setVisible(full);
    ui->toolButton_OutCH_8->setVisible(full);
    if (full) {
        // An 'F' device seen earlier had this point cleared, so it is set again before it can take
        // a level.
        ui->widget_gate_view->setPoint(kHiddenInput, -135.0f, kMarkerColours[kHiddenInput]);
        // setPoint has just put input D at -135 dB; this moves it to the level in its record.
        showGateMarkers();
    } else {
        ui->widget_gate_view->clearPoint(kHiddenInput);
    }
}

void Comp_Gate_View::refreshView()
{
    // A form set up later loads the records then.
    if (!ui)
        return;
    const QScopedValueRollback<bool> quiet(updating, true);
    reloadGate();
    reloadCompressor();
}

void Comp_Gate_View::reloadGate()
{
    // Callers set `updating` first; otherwise each slider that moves here would store and send its
    // value. Until a device is identified the widgets keep what they show.
    if (!identified)
        return;
    const Row rows[] = {GateLevel, GateAttack, GateHold, GateRelease};
    int bytes[4] = {};
    {
        // The bytes are copied under the lock and shown after it is released. The four values then
        // belong together, and the lock is not held while the slider handlers run.
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[m_selectedInput];
        for (int i = 0; i < 4; ++i)
            bytes[i] = d.*kRows[rows[i]].byte;
    }
    for (int i = 0; i < 4; ++i)
        sliders[rows[i]]->setValue(bytes[i]);
    // The field shows the record's own byte, even where the slider stops short of it.
    for (int i = 0; i < 4; ++i)
        fields[rows[i]]->setText(rowText(rows[i], bytes[i]));
    markInputChannel(m_selectedInput);
    // The slider handler moved at most the selected input's marker; this brings the other inputs
    // up to date as well.
    showGateMarkers();
}

void Comp_Gate_View::showGateMarkers()
{
    if (!identified)
        return;
    int levels[Channel::InputCount] = {};
    {
        RecordsLock lock;
        for (int i = 0; i < Channel::InputCount; ++i)
            levels[i] = AllData::channelTable[i].gateLevel;
    }
    for (int i = 0; i < Channel::InputCount; ++i) {
        // These levels come straight from the records, so they are clamped here as the slider
        // would do: a byte of 200 becomes 96 and is drawn at -39 dB.
        if (inputShown(i))
            ui->widget_gate_view->setValue(unsigned(i), float(rowDb(GateLevel, clampToRow(GateLevel, levels[i]))));
    }
}

void Comp_Gate_View::reloadCompressor()
{
    // Needs `updating` set by the caller, as reloadGate does.
    if (!identified)
        return;
    const Row rows[] = {CompLevel, CompRatio, CompAttack, CompRelease, CompThreshold};
    int bytes[5] = {};
    int mode = 0;
    {
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[Channel::FirstOutput + m_selectedOutput];
        for (int i = 0; i < 5; ++i)
            bytes[i] = d.*kRows[rows[i]].byte;
        // Read under the same lock as the row bytes, so that mode and values come from one state
        // of the record.
        mode = d.compMode;
    }
    for (int i = 0; i < 5; ++i)
        sliders[rows[i]]->setValue(bytes[i]);
    // The sliders' handlers leave the fields alone during a reload, so the texts are set here from
    // the bytes themselves.
    for (int i = 0; i < 5; ++i)
        fields[rows[i]]->setText(rowText(rows[i], bytes[i]));
    showCompMode(mode);
    markOutputChannel(m_selectedOutput);
    // The curve takes what the sliders show (the record's bytes clamped to
    // their ranges), also where a slider did not move.
    ui->widget_comp_view->setLevel(rowDb(CompLevel, sliders[CompLevel]->value()));
    // The ratio goes in as the bare slider position, 0 to 100, while level and threshold are
    // converted to dB.
    ui->widget_comp_view->setRatio(sliders[CompRatio]->value());
    ui->widget_comp_view->setThreshold(rowDb(CompThreshold, sliders[CompThreshold]->value()));
}

void Comp_Gate_View::markInputChannel(int index)
{
    if (index < 0 || index >= Channel::InputCount)
        return;
    QWidget *holder = inputHolders[index];
    // The #name selector keeps the border on the holder; without it the rule would also apply to
    // the widgets inside.
    holder->setStyleSheet(QStringLiteral("#%1{border:2px solid white;border-radius: 3px;}").arg(holder->objectName()));
}

void Comp_Gate_View::markOutputChannel(int index)
{
    if (index < 0 || index >= Channel::OutputCount)
        return;
    QWidget *holder = outputHolders[index];
    holder->setStyleSheet(QStringLiteral("#%1{border:2px solid white;border-radius: 3px;}").arg(holder->objectName()));
}

void Comp_Gate_View::clearInputMarks()
{
    // Clears every holder, so the caller need not know which one was marked.
    setStyleSheets(inputHolders, Channel::InputCount, QString());
}

void Comp_Gate_View::clearOutputMarks()
{
    setStyleSheets(outputHolders, Channel::OutputCount, QString());
}

void Comp_Gate_View::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A form set up later takes the texts of this change then.
        if (ui)
            applyTexts();
        else
            languageChanged = true;
    }
    QWidget::changeEvent(event);
}

void Comp_Gate_View::applyTexts()
{
    // The texts are lookup keys in the "QLabel" context and have to match the catalogue letter for
    // letter, or they are shown untranslated.
    ui->label_gate_title->setText(QLabel::tr("Nosie Gate"));
    ui->groupBox_gate->setTitle(QLabel::tr("Gate"));
    ui->label_gate_level->setText(QLabel::tr("Level"));
    ui->label_gate_attck->setText(QLabel::tr("Attck"));
    ui->label_gate_hold->setText(QLabel::tr("Hold"));
    ui->label_gate_release->setText(QLabel::tr("Release"));
    ui->label_comp_title->setText(QLabel::tr("Comperssor"));
    ui->label_OutCH->setText(QLabel::tr("CH:"));
    ui->groupBox_comp->setTitle(QLabel::tr("Comperssor"));
    ui->label_comp_mode->setText(QLabel::tr("Comperssor mode"));
    ui->toolButton_hard->setText(QLabel::tr("Hard"));
    ui->toolButton_medium->setText(QLabel::tr("Medium"));
    ui->toolButton_soft->setText(QLabel::tr("Soft"));
    ui->label_comp_ratio->setText(QLabel::tr("Ratio"));
    ui->label_comp_attck->setText(QLabel::tr("Attck"));
    ui->label_comp_release->setText(QLabel::tr("Release"));

    // The level byte's row reads "Threshold" and the threshold byte's row
    // "Level"; both by the language setting, not the catalogue.
    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    // These two labels do not go through tr(), so the language setting has to be changed before
    // the LanguageChange event arrives.
    const bool chinese = language == 0;
    ui->label_comp_level->setText(chinese ? QStringLiteral("阈值") : QStringLiteral("Threshold"));
    ui->label_comp_threshold->setText(chinese ? QStringLiteral("增益") : QStringLiteral("Level"));
}

// Qt finds these slots by their names, built from the widget's name and the signal, so a widget
// renamed in the form no longer reaches its slot.
void Comp_Gate_View::on_horizontalSlider_gate_level_valueChanged(int value)
{
    sliderMoved(GateLevel, value);
}

void Comp_Gate_View::on_horizontalSlider_gate_attck_valueChanged(int value)
{
    // Attack and hold count in steps of 2 ms, so 1 to 250 covers 2 to 500 ms.
    sliderMoved(GateAttack, value);
}

void Comp_Gate_View::on_horizontalSlider_gate_hold_valueChanged(int value)
{
    sliderMoved(GateHold, value);
}

void Comp_Gate_View::on_horizontalSlider_gate_release_valueChanged(int value)
{
    // Release counts in steps of 8 ms, so 1 to 250 covers 8 to 2000 ms.
    sliderMoved(GateRelease, value);
}

void Comp_Gate_View::on_lineEdit_gate_level_editingFinished()
{
    // An edit finishes on Return or when it loses the focus, which is why fieldFinished is entered
    // again when it clears the focus.
    fieldFinished(GateLevel);
}

void Comp_Gate_View::on_lineEdit_gate_attck_editingFinished()
{
    fieldFinished(GateAttack);
}

void Comp_Gate_View::on_lineEdit_gate_hold_editingFinished()
{
    fieldFinished(GateHold);
}

void Comp_Gate_View::on_lineEdit_gate_release_editingFinished()
{
    fieldFinished(GateRelease);
}

void Comp_Gate_View::on_horizontalSlider_comp_level_valueChanged(int value)
{
    // The row's name follows the record byte, not the label beside it, which reads "Threshold".
    sliderMoved(CompLevel, value);
}

void Comp_Gate_View::on_horizontalSlider_comp_ratio_valueChanged(int value)
{
    sliderMoved(CompRatio, value);
}

void Comp_Gate_View::on_horizontalSlider_comp_attck_valueChanged(int value)
{
    sliderMoved(CompAttack, value);
}

void Comp_Gate_View::on_horizontalSlider_comp_release_valueChanged(int value)
{
    sliderMoved(CompRelease, value);
}

void Comp_Gate_View::on_horizontalSlider_comp_threshold_valueChanged(int value)
{
    // The range of 68 to 92 stands for -12 to 12 dB; the label beside this slider reads "Level".
    sliderMoved(CompThreshold, value);
}

void Comp_Gate_View::on_lineEdit_comp_level_editingFinished()
{
    fieldFinished(CompLevel);
}

void Comp_Gate_View::on_lineEdit_comp_ratio_editingFinished()
{
    // The typed text is not used here: the stored ratio stays, and only its notice goes out.
    fieldFinished(CompRatio);
}

void Comp_Gate_View::on_lineEdit_comp_attck_editingFinished()
{
    fieldFinished(CompAttack);
}

void Comp_Gate_View::on_lineEdit_comp_release_editingFinished()
{
    fieldFinished(CompRelease);
}

void Comp_Gate_View::on_lineEdit_comp_threshold_editingFinished()
{
    fieldFinished(CompThreshold);
}
