/*
 * Runs the signal generator dialog: type, frequency, sweep time, level, on/off switch and the
 * outputs it feeds. refreshView copies the generator's values from AllData into members under the
 * lock, and showState puts those members on the controls once the form exists. A user's change
 * goes the other way, into AllData and then out as a notice. While updating is true the type,
 * level slider, frequency and sweep time handlers store nothing, so loading the controls is not
 * taken for an edit.
 */
#include "signalgenview.h"
#include "ui_signalgenview.h"

#include "alldata.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "dbtext.h"
#include "pagenotice.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace {

// Both ends fit a level byte of 1 dB a step with 0 dB at 80: 20 - 80 = -60 and 86 - 80 = 6.
constexpr int kLowestLevel = 20;    // -60 dB
constexpr int kHighestLevel = 86;   // +6 dB

// The generator's own settings go out with kGenerator as the channel and kNoChannel as the second
// one; an output's routing names the output first and kGenerator second.
const TypeNumCH kGenerator(TypeNumCH::DeviceWide, 0);
const TypeNumCH kNoChannel(TypeNumCH::NoChannel, 0);

// The picture of each signal type, by combo box index.
const char *const kTypeImages[] = {
    "image: url(:/img/image/sine.png);",
    "image: url(:/img/image/white.png);",
    "image: url(:/img/image/pink.png);",
    "image: url(:/img/image/sweep.png);",
};

// The combo box's entries, in the form's context.
const char *const kTypeNames[] = {
    QT_TRANSLATE_NOOP("SignalGenView", "Sine"),
    QT_TRANSLATE_NOOP("SignalGenView", "White"),
    QT_TRANSLATE_NOOP("SignalGenView", "Pink"),
    QT_TRANSLATE_NOOP("SignalGenView", "Sweep"),
};

} // namespace

SignalGenView::SignalGenView(QWidget *parent)
    : FramelessDialog(parent)
{
    // A language switch leaves the type names as they were when the window
    // was built; a form set up later takes them from then.
    for (const char *name : kTypeNames)
        typeNames << QCoreApplication::translate("SignalGenView", name);
    // Comes after the names are collected, since setUpForm reads typeNames.
    deferForm();
}

void SignalGenView::setUpForm()
{
    ui = new Ui::SignalGenView;
    ui->setupUi(this);
    EntryField::bindNamedSlots(this);
    // Stops at the shorter of the two, the name list or the form's entries.
    for (int i = 0; i < typeNames.size() && i < ui->comboBox->count(); ++i)
        ui->comboBox->setItemText(i, typeNames.at(i));

    QCheckBox *const boxes[8] = {ui->checkBox_Out_1, ui->checkBox_Out_2, ui->checkBox_Out_3, ui->checkBox_Out_4,
                                 ui->checkBox_Out_5, ui->checkBox_Out_6, ui->checkBox_Out_7, ui->checkBox_Out_8};
    std::copy(std::begin(boxes), std::end(boxes), std::begin(outputBoxes));
    // k counts outputs from 1, as the labels do; selection, saved and genOutputs count from 0,
    // hence k - 1 in the handlers.
    for (int k = 1; k <= 8; ++k)
        connect(outputBox(k), &QCheckBox::stateChanged, this, [this, k](int state) { onOutputStateChanged(k, state); });
    // The controls stay silent until a refresh has loaded them.
    updating = true;
    // A refresh that came before the form left its values in the members; they are shown now.
    if (refreshed)
        showState();
}

SignalGenView::~SignalGenView()
{
    EntryField::detachChildren(this);
    delete ui;
}

QString SignalGenView::levelText(int level)
{
    return DbText::fromByte(level);
}

int SignalGenView::levelFromText(const QString &text)
{
    return DbText::toByte(text, kLowestLevel, kHighestLevel);
}

void SignalGenView::setDeviceVariant(char deviceVariant)
{
    // Only remembered: the boxes of outputs 7 and 8 follow at the next refresh, through
    // shownVariant.
    identified = true;
    variant = deviceVariant;
}

void SignalGenView::refreshView()
{
    updating = true;
    // Before a device has identified itself the flag stays raised.
    if (!identified)
        return;
    // Kept with the values below, so a form built later shows the variant this refresh saw.
    shownVariant = variant;
    {
        RecordsLock lock;
        for (int i = 0; i < 8; ++i)
            saved[i] = AllData::genOutputs[i] != 0;
        // Mute 0 means the generator is on; any other value reads as off.
        switchOn = AllData::genMute == 0;
        shownType = AllData::genType;
        shownLevel = AllData::genLevel;
        shownFreq = AllData::genFreq;
        shownSweepTime = AllData::genSweepTime;
    }
    // Tells setUpForm that the members hold something to show.
    refreshed = true;
    if (formReady())
        showState();
}

void SignalGenView::showState()
{
    updating = true;
    if (shownVariant == 'H' || shownVariant == 'F') {
        // Hidden for 'F', shown for 'H'; another variant leaves both boxes as they are.
        outputBox(7)->setVisible(shownVariant == 'H');
        outputBox(8)->setVisible(shownVariant == 'H');
    }

    // Showing the stored outputs sends nothing: routing goes out only when
    // the user changes a box.
    for (int k = 1; k <= 8; ++k) {
        // onOutputStateChanged does not test updating, so only blocking the signal keeps a load
        // from storing and sending routes.
        const QSignalBlocker quiet(outputBox(k));
        outputBox(k)->setChecked(saved[k - 1] != 0);
        selection[k - 1] = saved[k - 1];
    }
    // Cleared on each load, even with all outputs on. Its slot hangs on clicked, which setChecked
    // does not emit, so the boxes above keep their state.
    ui->checkBox_all->setChecked(false);

    // The controls clamp what lies outside their ranges; the values stay.
    ui->comboBox->setCurrentIndex(shownType);
    ui->spinBox_F->setValue(shownFreq);
    ui->spinBox_time->setValue(shownSweepTime);
    ui->horizontalSlider_level->setValue(shownLevel);
    ui->lineEdit_level->setText(levelText(shownLevel));
    ui->toolButton_sw->setChecked(switchOn);

    updating = false;
}

// The notice carries -1 and not the new value; the receiver finds that in AllData, where write has
// put it first.
template<typename Write>
void SignalGenView::writeGenerator(int kind, Write &&write)
{
    writeAndNotify(this, Tag::Signal, MessageCtl::of(kind, kGenerator, -1, kNoChannel), write);
}

void SignalGenView::on_comboBox_currentIndexChanged(int index)
{
    // Done before the updating test, so a load changes the picture too and skips only the storing.
    if (index >= 0 && index < int(std::size(kTypeImages)))
        ui->widget_type->setStyleSheet(QLatin1String(kTypeImages[index]));
    if (updating || index < 0)
        return;
    writeGenerator(KindGenType, [&] { AllData::genType = quint8(index); });
}

void SignalGenView::on_horizontalSlider_level_valueChanged(int value)
{
    if (updating)
        return;
    ui->lineEdit_level->setText(levelText(value));
    writeGenerator(KindGenLevel, [&] { AllData::genLevel = quint8(value); });
}

void SignalGenView::on_lineEdit_level_editingFinished()
{
    // clearFocus below can raise editingFinished again; the flag ends that second run before it
    // sends another notice.
    if (committingLevel)
        return;
    const QScopedValueRollback<bool> once(committingLevel, true);
    const int level = levelFromText(ui->lineEdit_level->text());
    // Keeps the slider's handler from storing and reporting the level that is sent at the end of
    // this method.
    updating = true;
    ui->horizontalSlider_level->setValue(level);
    updating = false;
    ui->lineEdit_level->clearFocus();
    ui->lineEdit_level->setText(levelText(level));
    writeGenerator(KindGenLevel, [&] { AllData::genLevel = quint8(level); });
}

void SignalGenView::onOutputStateChanged(int k, int state)
{
    // Only Qt::Checked counts as on; a partly checked state would be off.
    const bool on = state == Qt::Checked;
    selection[k - 1] = on ? 1 : 0;
    // One output off means "All" no longer holds. Unchecking it by code emits no clicked, so the
    // other outputs stay on.
    if (!on)
        ui->checkBox_all->setChecked(false);
    writeAndNotify(this, Tag::Signal,
                   MessageCtl::of(KindGenRoute, TypeNumCH(TypeNumCH::Output, quint8(k - 1)), -1, kGenerator),
                   [&] { AllData::genOutputs[k - 1] = on ? 1 : 0; });
}

void SignalGenView::on_checkBox_all_clicked(bool checked)
{
    // Hidden boxes (outputs 7 and 8 of a 3 x 6 device) follow too.
    for (int k = 1; k <= 8; ++k)
        outputBox(k)->setChecked(checked);
    // Filled outright, because a box already in the wanted state emits no signal.
    for (quint8 &s : selection)
        s = checked ? 1 : 0;
    // Each box that changed has already sent its own notice. With outputs 1 and 2 on, ticking
    // "All" changes six boxes and sends six notices, then this one after all eight bytes are
    // written.
    writeAndNotify(this, Tag::Signal, MessageCtl::of(KindGenRoute, TypeNumCH(TypeNumCH::Output, 0), -1, kGenerator),
                   [&] { std::copy(std::begin(selection), std::end(selection), std::begin(AllData::genOutputs)); });
}

void SignalGenView::on_toolButton_sw_clicked(bool checked)
{
    // Checked is on, so the mute byte is the reverse: 0 for on, 127 for off. No updating test is
    // needed, as setChecked emits no clicked.
    writeGenerator(KindGenMute, [&] { AllData::genMute = checked ? 0 : 127; });
}

void SignalGenView::on_spinBox_F_valueChanged(int value)
{
    if (updating)
        return;
    // Stored in 16 bits, so the spin box's maximum must not pass 65535.
    writeGenerator(KindGenFreq, [&] { AllData::genFreq = quint16(value); });
}

void SignalGenView::on_spinBox_time_valueChanged(int value)
{
    if (updating)
        return;
    // Stored in one byte, so the spin box must stay within 0 to 255.
    writeGenerator(KindGenSweepTime, [&] { AllData::genSweepTime = quint8(value); });
}

void SignalGenView::on_pushButton_cancel_clicked()
{
    // Takes nothing back: each change was stored and sent when it was made.
    close();
}

void SignalGenView::retranslate()
{
    // The signal type names are not in this list; the constructor fixed them for the life of the
    // dialog.
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Signal Generator")},
        {ui->label_type, QT_TRANSLATE_NOOP("QLabel", "Signal Type")},
        {ui->label_F, QT_TRANSLATE_NOOP("QLabel", "Frequency(Hz):")},
        {ui->label_time, QT_TRANSLATE_NOOP("QLabel", "Sweep Time:")},
        {ui->label_level, QT_TRANSLATE_NOOP("QLabel", "Output Level:")},
        {ui->label_CH, QT_TRANSLATE_NOOP("QLabel", "Analog Output Channel:")},
        {ui->checkBox_all, QT_TRANSLATE_NOOP("QLabel", "All")},
        {ui->checkBox_Out_1, QT_TRANSLATE_NOOP("QLabel", "Output 1")},
        {ui->checkBox_Out_2, QT_TRANSLATE_NOOP("QLabel", "Output 2")},
        {ui->checkBox_Out_3, QT_TRANSLATE_NOOP("QLabel", "Output 3")},
        {ui->checkBox_Out_4, QT_TRANSLATE_NOOP("QLabel", "Output 4")},
        {ui->checkBox_Out_5, QT_TRANSLATE_NOOP("QLabel", "Output 5")},
        {ui->checkBox_Out_6, QT_TRANSLATE_NOOP("QLabel", "Output 6")},
        {ui->checkBox_Out_7, QT_TRANSLATE_NOOP("QLabel", "Output 7")},
        {ui->checkBox_Out_8, QT_TRANSLATE_NOOP("QLabel", "Output 8")},
        {ui->pushButton_cancel, QT_TRANSLATE_NOOP("QLabel", "Cancel")},
    });
}
