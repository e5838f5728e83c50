/*
 * Lets the user pick a stored preset and has the device load it. refreshView keeps a snapshot of
 * the entries, which goes into the list at once if the form is built, and otherwise when setUpForm
 * builds it. Selecting hands writeAndNotify the recall command with the update of
 * AllData::recallPreset, then closes the dialog.
 */
#include "userpresetview.h"
#include "ui_userpresetview.h"

#include "alldata.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "messageboxes.h"
#include "pagenotice.h"
#include "presetentries.h"

#include <QLabel>

UserPresetView::UserPresetView(QWidget *parent)
    : FramelessDialog(parent, Qt::ApplicationModal, Frameless::BorderOff::Never)
{
    deferForm();
}

void UserPresetView::setUpForm()
{
    ui = new Ui::UserPresetView;
    ui->setupUi(this);
    PresetEntries::show(ui->listWidget, entries);
}

UserPresetView::~UserPresetView()
{
    EntryField::detachChildren(this);
    // The form is built late, so ui may still be null; deleting null does nothing.
    delete ui;
}

void UserPresetView::refreshView()
{
    entries = PresetEntries::read(AllData::recallPreset);
    if (formReady())
        PresetEntries::show(ui->listWidget, entries);
}

void UserPresetView::on_pushButton_select_clicked()
{
    const int row = ui->listWidget->currentRow();
    // currentRow() is -1 when no entry is current.
    if (row < 0 || row >= PresetEntries::Count)
        return;
    // Without a device nothing is recalled: say so, and keep the mark of the
    // slot the device last recalled.
    if (!AllData::connected()) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("设备未连接，预设未调取！"));
        return;
    }
    writeAndNotify(this, Tag::LoadMode, MessageCtl::of(KindRecallPreset, TypeNumCH(0, 0), 1, TypeNumCH(0, 0)),
                   [&] { AllData::recallPreset = quint8(row); });
    close();
}

void UserPresetView::retranslateTexts()
{
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Select Preset")},
        {ui->label, QT_TRANSLATE_NOOP("QLabel", "Preset Name:")},
        {ui->pushButton_select, QT_TRANSLATE_NOOP("QLabel", "Select")},
    });
}
