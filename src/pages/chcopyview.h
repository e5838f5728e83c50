#pragma once

#include "consolepage.h"
#include "framelessdialog.h"

#include <QStringList>

class QComboBox;

namespace Ui {
class ChCopyView;
}

// Copies every parameter of one channel onto another channel of the same
// side (an input onto an input, an output onto an output), or onto the whole
// link group of the target, in the channel records; then one "UI_COPY"
// notice, on which the window confirms and the device gets the whole state.
class ChCopyView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit ChCopyView(QWidget *parent = nullptr);
    ~ChCopyView() override;

    QWidget *pageWidget() override { return this; }
    // Refills the channel choices for the device variant; with no identified
    // device, or one of an unknown variant, they stay empty.
    void refreshView() override;
    void setDeviceVariant(char variant) override;

    // "InA".."InD", "Out1".."Out8"; any other name gives (0, 0).
    static TypeNumCH channelOfName(const QString &name);
    // The source record over the target's, or over every member of the
    // target's link group (members of the other side left out); each keeps
    // its own link byte. Kept until the core sends it (AllData::copyChannel).
    static void copyChannel(TypeNumCH source, TypeNumCH target);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void setUpForm() override;
    void retranslate() override;

private slots:
    void on_comboBox_In_Copy_currentIndexChanged(int index);
    void on_comboBox_Out_Copy_currentIndexChanged(int index);
    void on_toolButton_InCopy_clicked();
    void on_toolButton_OutCopy_clicked();
    void on_pushButton_cancel_clicked();

private:
    // Every channel of the side that the variant has.
    static QStringList channelNames(bool inputs, char variant);
    void fillTargets(bool inputs);
    void copy(const QStringList &sources, const QComboBox *sourceBox, const QStringList &targets,
              const QComboBox *targetBox);
    void sendCopyNotice(int kind, int value, TypeNumCH target);
    // The combo boxes as the lists stand.
    void showLists();

    Ui::ChCopyView *ui = nullptr;
    QStringList sourceInputs;
    QStringList sourceOutputs;
    QStringList targetInputs;
    QStringList targetOutputs;
    // Set while the lists and boxes are rebuilt: source changes are ignored.
    bool refilling = false;
    bool identified = false;
    char variant = 0;
};
