#pragma once

#include "consolepage.h"
#include "framelessdialog.h"
#include "presetentries.h"

class QListWidgetItem;

namespace Ui {
class StoreView;
}

// Store preset dialog: one of the device's 32 slots, a name for it, and the
// store command for that slot ("UI_CALL_MODE", kind 70).
class StoreView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit StoreView(QWidget *parent = nullptr);
    ~StoreView() override;

    QWidget *pageWidget() override { return this; }
    // Lists the slots again and selects the one stored last, its entry in
    // the name field.
    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void setUpForm() override;
    void retranslate() override { retranslateTexts(); }

private slots:
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void on_pushButton_setting_clicked();
    void on_pushButton_cancel_clicked();
    void on_lineEdit_name_textChanged(const QString &text);

private:
    void initView();
    // The slots of the last refresh, the current one in the name field.
    void showEntries();
    void retranslateTexts();

    Ui::StoreView *ui = nullptr;
    // False while the list is being filled: the name field's changes then
    // come from the dialog itself.
    bool listReady = false;
    PresetEntries::Entries entries;
    bool refreshed = false;
};
