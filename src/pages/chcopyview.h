#pragma once

#include "consolepage.h"

#include <QWidget>

class QComboBox;

// Channel copy dialog. For now it only offers the source channels of the
// identified device variant; the copy itself is still to come.
class ChCopyView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit ChCopyView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    // Refills the channel choices for the device variant; with no identified
    // device they stay empty.
    void refreshView() override;
    void setDeviceVariant(char variant) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    QComboBox *comboBox_In_Copy;
    QComboBox *comboBox_Out_Copy;
    char variant = 0;
};
