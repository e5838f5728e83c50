#pragma once

#include "consolepage.h"
#include "framelessdialog.h"

#include <QStringList>

class QCheckBox;

namespace Ui {
class SignalGenView;
}

// The device's test-signal generator: type, on/off, level, frequency, sweep
// time and the outputs it feeds. Its state lives in the device-wide values;
// every change is written there first and then reported as a "UI_SIGNAL"
// notice.
class SignalGenView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit SignalGenView(QWidget *parent = nullptr);
    ~SignalGenView() override;

    QWidget *pageWidget() override { return this; }
    // Loads the controls from the generator values. Until a device has
    // identified itself it loads nothing and the type, level, frequency and
    // sweep-time controls stay silent.
    void refreshView() override;
    void setDeviceVariant(char variant) override;

    // Level byte (dB + 80) as the field shows it, and the field's text back
    // to a level byte 20..86 (-60..+6 dB).
    static QString levelText(int level);
    static int levelFromText(const QString &text);

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void setUpForm() override;
    void retranslate() override;

private slots:
    void on_comboBox_currentIndexChanged(int index);
    void on_horizontalSlider_level_valueChanged(int value);
    void on_lineEdit_level_editingFinished();
    void on_checkBox_all_clicked(bool checked);
    void on_toolButton_sw_clicked(bool checked);
    void on_spinBox_F_valueChanged(int value);
    void on_spinBox_time_valueChanged(int value);
    void on_pushButton_cancel_clicked();

private:
    // Output box k (1..8) changed its state.
    void onOutputStateChanged(int k, int state);
    template<typename Write>
    void writeGenerator(int kind, Write &&write);
    QCheckBox *outputBox(int k) const { return outputBoxes[k - 1]; }
    // The form as the last refresh left the state.
    void showState();

    Ui::SignalGenView *ui = nullptr;
    QStringList typeNames;
    QCheckBox *outputBoxes[8] = {};
    // The output boxes as the "All" box sets them.
    quint8 selection[8] = {};
    // The state of the last refresh with a device, for the form: the
    // outputs, the switch and the controls' values.
    quint8 saved[8] = {};
    bool switchOn = false;
    int shownType = 0;
    int shownLevel = 0;
    int shownFreq = 0;
    int shownSweepTime = 0;
    char shownVariant = 0;
    bool refreshed = false;
    // Raised while refreshView (and a typed level) sets the controls: the
    // type, level, frequency and sweep-time handlers then write nothing.
    bool updating = false;
    // Set while a typed level is taken: moving the focus away ends the same
    // edit a second time.
    bool committingLevel = false;
    bool identified = false;
    char variant = 0;
};
