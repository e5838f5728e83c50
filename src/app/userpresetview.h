#pragma once

#include "consolepage.h"
#include "framelessdialog.h"
#include "presetentries.h"

namespace Ui {
class UserPresetView;
}

// Recall preset dialog: one of the device's 32 slots, and the recall command
// for it ("UI_LODAMODE", kind 71). The device then sends its new state.
class UserPresetView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit UserPresetView(QWidget *parent = nullptr);
    ~UserPresetView() override;

    QWidget *pageWidget() override { return this; }
    // Lists the slots again and selects the one recalled last.
    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void setUpForm() override;
    void retranslate() override { retranslateTexts(); }

private slots:
    void on_pushButton_select_clicked();

private:
    void retranslateTexts();

    Ui::UserPresetView *ui = nullptr;
    // The slots of the last refresh.
    PresetEntries::Entries entries;
};
