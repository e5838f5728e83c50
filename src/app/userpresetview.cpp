#include "userpresetview.h"
#include "ui_userpresetview.h"

#include "alldata.h"
#include "labeltexts.h"
#include "pagenotice.h"
#include "presetentries.h"

#include <QEvent>

UserPresetView::UserPresetView(QWidget *parent)
    // Flags given after the form is built would re-polish every child.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
    , ui(new Ui::UserPresetView)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_ShowModal);
}

UserPresetView::~UserPresetView()
{
    delete ui;
}

void UserPresetView::refreshView()
{
    PresetEntries::fill(ui->listWidget, AllData::recallPreset);
}

void UserPresetView::on_pushButton_select_clicked()
{
    const int row = ui->listWidget->currentRow();
    if (row < 0 || row >= PresetEntries::Count)
        return;
    writeAndNotify(this, Tag::LoadMode, MessageCtl::of(KindRecallPreset, TypeNumCH(0, 0), 1, TypeNumCH(0, 0)),
                   [&] { AllData::recallPreset = quint8(row); });
    close();
}

void UserPresetView::on_toolButton_close_clicked()
{
    close();
}

void UserPresetView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QWidget::changeEvent(event);
}

void UserPresetView::retranslateTexts()
{
    LabelTexts::apply({
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Select Preset")},
        {ui->label, QT_TRANSLATE_NOOP("QLabel", "Preset Name:")},
        {ui->pushButton_select, QT_TRANSLATE_NOOP("QLabel", "Select")},
    });
}
