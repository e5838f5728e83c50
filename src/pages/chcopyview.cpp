/*
 * Lets the user pick a source and a target channel on one side and copies the source's settings
 * onto the target. refreshView builds the name lists for the device variant, showLists puts them
 * into the boxes, and a new source makes fillTargets rebuild the targets without it. Each list
 * holds the same rows in the same order as its box, because copy turns a box's row into a channel
 * through the list. The lists can be filled before the form exists; the boxes then follow them.
 */
#include "chcopyview.h"
#include "ui_chcopyview.h"

#include "alldata.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "messageboxes.h"
#include "pagenotice.h"
#include "uilog.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

ChCopyView::ChCopyView(QWidget *parent)
    : FramelessDialog(parent)
{
    // ui stays null until setUpForm runs, so refreshView asks formReady() before it touches the
    // boxes.
    deferForm();
}

void ChCopyView::setUpForm()
{
    ui = new Ui::ChCopyView;
    ui->setupUi(this);
    // The pop-up rows take their height from the style sheet only with a
    // styled delegate.
    for (QComboBox *box : {ui->comboBox_In_Copy, ui->comboBox_In_CopyTo, ui->comboBox_Out_Copy,
                           ui->comboBox_Out_CopyTo})
        box->setItemDelegate(new QStyledItemDelegate(box));
    // refreshView may have filled the lists before the form existed; the boxes catch up here.
    showLists();
}

ChCopyView::~ChCopyView()
{
    EntryField::detachChildren(this);
    // ui holds only pointers; the widgets are children of the dialog and go with it. Where the
    // form was never set up, ui is null and the delete does nothing.
    delete ui;
}

void ChCopyView::setDeviceVariant(char deviceVariant)
{
    // Only noted here: the lists change at the next refreshView.
    identified = true;
    variant = deviceVariant;
}

QStringList ChCopyView::channelNames(bool inputs, char variant)
{
    QStringList names;
    if (variant != 'H' && variant != 'F')
        return names;
    // An 'F' device gets InA to InC and Out1 to Out6.
    const int count = inputs ? (variant == 'H' ? 4 : 3) : (variant == 'H' ? 8 : 6);
    for (int i = 0; i < count; ++i)
        names << (inputs ? QStringLiteral("In") + QChar('A' + i) : QStringLiteral("Out%1").arg(i + 1));
    return names;
}

TypeNumCH ChCopyView::channelOfName(const QString &name)
{
    // The reverse of channelNames: "InC" gives input 2 and "Out3" gives output 2, as output names
    // count from 1 and indexes from 0. It knows the names of the largest variant, whatever device
    // is connected.
    for (int i = 0; i < Channel::InputCount; ++i) {
        if (name == QStringLiteral("In") + QChar('A' + i))
            return TypeNumCH(TypeNumCH::Input, quint8(i));
    }
    for (int k = 1; k <= Channel::OutputCount; ++k) {
        if (name == QStringLiteral("Out%1").arg(k))
            return TypeNumCH(TypeNumCH::Output, quint8(k - 1));
    }
    return TypeNumCH(0, 0);
}

void ChCopyView::refreshView()
{
    sourceInputs.clear();
    sourceOutputs.clear();
    targetInputs.clear();
    targetOutputs.clear();
    if (identified) {
        sourceInputs = channelNames(true, variant);
        sourceOutputs = channelNames(false, variant);
        // The first source is chosen, so the targets start after it.
        targetInputs = sourceInputs.mid(1);
        // mid(1) of an empty list is empty too, so an unknown variant needs no case of its own.
        targetOutputs = sourceOutputs.mid(1);
    }
    if (formReady())
        showLists();
}

void ChCopyView::showLists()
{
    // clear() and addItems() change the current index, whose slots would otherwise run fillTargets
    // in the middle of the rebuild.
    const QScopedValueRollback<bool> quiet(refilling, true);
    const QStringList *lists[] = {&sourceInputs, &targetInputs, &sourceOutputs, &targetOutputs};
    QComboBox *const boxes[] = {ui->comboBox_In_Copy, ui->comboBox_In_CopyTo, ui->comboBox_Out_Copy,
                                ui->comboBox_Out_CopyTo};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->clear();
        // Filling an empty box selects its first row. That is the first channel in a source box
        // and the second in a target box, so the two differ from the start.
        boxes[i]->addItems(*lists[i]);
    }
}

void ChCopyView::on_comboBox_In_Copy_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    if (!refilling)
        fillTargets(true);
}

void ChCopyView::on_comboBox_Out_Copy_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    if (!refilling)
        fillTargets(false);
}

void ChCopyView::fillTargets(bool inputs)
{
    if (variant != 'H' && variant != 'F')
        return;
    const QScopedValueRollback<bool> quiet(refilling, true);
    const QStringList &sources = inputs ? sourceInputs : sourceOutputs;
    const int chosen = (inputs ? ui->comboBox_In_Copy : ui->comboBox_Out_Copy)->currentIndex();
    // The targets never offer the chosen source.
    QStringList targets = channelNames(inputs, variant);
    // With InB chosen on an 'H' device the targets become InA, InC and InD.
    if (chosen >= 0 && chosen < sources.size())
        targets.removeAll(sources.at(chosen));
    QComboBox *box = inputs ? ui->comboBox_In_CopyTo : ui->comboBox_Out_CopyTo;
    box->clear();
    box->addItems(targets);
    box->setCurrentIndex(0);
    (inputs ? targetInputs : targetOutputs) = targets;
}

void ChCopyView::on_toolButton_InCopy_clicked()
{
    copy(sourceInputs, ui->comboBox_In_Copy, targetInputs, ui->comboBox_In_CopyTo);
}

void ChCopyView::on_toolButton_OutCopy_clicked()
{
    copy(sourceOutputs, ui->comboBox_Out_Copy, targetOutputs, ui->comboBox_Out_CopyTo);
}

void ChCopyView::copy(const QStringList &sources, const QComboBox *sourceBox, const QStringList &targets,
                      const QComboBox *targetBox)
{
    // Nothing to copy while a list is empty (no device identified yet).
    const int s = sourceBox->currentIndex();
    const int t = targetBox->currentIndex();
    if (s < 0 || s >= sources.size() || t < 0 || t >= targets.size())
        return;
    // Without a device nothing would go out, and the next connect would
    // overwrite the copy: say so, and change nothing.
    if (!AllData::connected()) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("设备未连接，通道未复制！"));
        return;
    }
    // Channels are found by name because a target row is not a channel index: with Out1 as the
    // source, target row 0 is Out2.
    const TypeNumCH source = channelOfName(sources.at(s));
    const TypeNumCH target = channelOfName(targets.at(t));
    // The records have to hold the copy before the notice goes out, since the device is sent the
    // state on that notice.
    copyChannel(source, target);
    // The window confirms inside this notice, before the dialog closes.
    sendCopyNotice(KindModuleState, 0, target);
    close();
}

void ChCopyView::copyChannel(TypeNumCH source, TypeNumCH target)
{
    const int s = typeIndexToChannel(source);
    const int t = typeIndexToChannel(target);
    KT_CLOG(lcUi) << QStringLiteral("测试通道") << s << t;
    AllData::copyChannel(s, t);
}

void ChCopyView::sendCopyNotice(int kind, int value, TypeNumCH target)
{
    // The target rides in the second channel: the core uploads the FIR
    // coefficients the copy gave it, which the state records do not carry.
    notifyChange(this, Tag::Copy, MessageCtl::of(kind, TypeNumCH(0, 0), value, target));
}

void ChCopyView::on_pushButton_cancel_clicked()
{
    close();
}

void ChCopyView::retranslate()
{
    // The strings are lookup keys in the "QLabel" context; a key changed here finds no translation
    // until the catalogue has the same one.
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Channle Copy")},
        {ui->groupBox_In, QT_TRANSLATE_NOOP("QLabel", "In")},
        {ui->groupBox_Out, QT_TRANSLATE_NOOP("QLabel", "Out")},
        {ui->toolButton_InCopy, QT_TRANSLATE_NOOP("QLabel", "Copy")},
        {ui->toolButton_OutCopy, QT_TRANSLATE_NOOP("QLabel", "Copy")},
        {ui->pushButton_cancel, QT_TRANSLATE_NOOP("QLabel", "Cancel")},
    });
}
