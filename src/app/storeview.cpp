#include "storeview.h"
#include "ui_storeview.h"

#include "alldata.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "logging.h"
#include "messageboxes.h"
#include "pagenotice.h"
#include "presetentries.h"
#include "uilog.h"

#include <QLabel>
#include <QRegExpValidator>

StoreView::StoreView(QWidget *parent)
    : FramelessDialog(parent, Qt::ApplicationModal, Frameless::BorderOff::Never)
{
    deferForm();
}

void StoreView::setUpForm()
{
    ui = new Ui::StoreView;
    ui->setupUi(this);
    initView();
    if (refreshed)
        showEntries();
}

StoreView::~StoreView()
{
    EntryField::detachChildren(this);
    delete ui;
}

void StoreView::initView()
{
    QStringList names;
    {
        RecordsLock lock;
        for (const QString &name : AllData::presetNames)
            names.append(name);
    }
    ui->listWidget->addItems(names);
    // The field always starts with a slot prefix such as "07:", whose colon
    // the pattern excludes, so only a name the user has stripped of its
    // prefix is held to it.
    ui->lineEdit_name->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z \\x4E00-\\x9FA5]{14,14}$")), this));
}

void StoreView::refreshView()
{
    entries = PresetEntries::read(AllData::storePreset);
    refreshed = true;
    if (formReady())
        showEntries();
}

void StoreView::showEntries()
{
    listReady = false;
    PresetEntries::show(ui->listWidget, entries);
    const QListWidgetItem *current = ui->listWidget->currentItem();
    ui->lineEdit_name->setText(current ? current->text() : QString());
    listReady = true;
}

void StoreView::on_listWidget_itemClicked(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (const QListWidgetItem *current = ui->listWidget->currentItem())
        ui->lineEdit_name->setText(current->text());
}

void StoreView::on_lineEdit_name_textChanged(const QString &text)
{
    if (!listReady)
        return;
    KT_CLOG(lcUi) << text.size() << text.left(2).toInt();
    if (text.size() > 3)
        return;
    // The slot's prefix stays, however much the user deletes.
    const int row = ui->listWidget->currentRow();
    if (row >= 0 && row < PresetEntries::Count)
        ui->lineEdit_name->setText(PresetEntries::prefix(row));
}

void StoreView::on_pushButton_setting_clicked()
{
    const int row = ui->listWidget->currentRow();
    if (row < 0 || row >= PresetEntries::Count) {
        MessageBoxes::information(this, windowTitle(), QLabel::tr("请先选中模式！"));
        return;
    }
    const QString text = ui->lineEdit_name->text();
    if (text.isEmpty())
        return;
    // Without a device the command would go nowhere: say so, and keep the
    // slot's name as the device has it.
    if (!AllData::connected()) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("设备未连接，预设未保存！"));
        return;
    }
    // The name kept is the one the command carries, so the lists show what
    // the device holds.
    const QString name = AllData::presetNameAsSent(text.mid(3));
    const QString shown = text.left(3) + name;
    QListWidgetItem *entry = ui->listWidget->item(row);
    if (entry->text() != shown)
        entry->setText(shown);
    writeAndNotify(this, Tag::CallMode, MessageCtl::of(KindStorePreset, TypeNumCH(0, 0), row, TypeNumCH(0, 0)), [&] {
        AllData::storePreset = quint8(row);
        AllData::presetNames[row] = name;
    });
    MessageBoxes::information(this, windowTitle(), QLabel::tr("模式保存成功！"));
    close();
}

void StoreView::on_pushButton_cancel_clicked()
{
    close();
}

void StoreView::retranslateTexts()
{
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Store To Device")},
        {ui->label_name1, QT_TRANSLATE_NOOP("QLabel", "Preset Name:")},
        {ui->label_name2, QT_TRANSLATE_NOOP("QLabel", "Preset Name:")},
        {ui->pushButton_setting, QT_TRANSLATE_NOOP("QLabel", "Setting")},
        {ui->pushButton_cancel, QT_TRANSLATE_NOOP("QLabel", "Cancel")},
    });
}
