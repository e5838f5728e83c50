#pragma once

#include "messagetypes.h"

#include <QWidget>

class QComboBox;

// Channel copy dialog. For now it only offers the source channels of the
// identified device variant; the copy itself is still to come.
class ChCopyView : public QWidget
{
    Q_OBJECT

public:
    explicit ChCopyView(QWidget *parent = nullptr);

    // Refills the channel choices for the device variant; with no identified
    // device they stay empty.
    void refreshView();

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private:
    QComboBox *comboBox_In_Copy;
    QComboBox *comboBox_Out_Copy;
};
