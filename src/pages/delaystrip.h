#pragma once

#include "channelstrip.h"

class DSlider;
class QButtonGroup;
class QLineEdit;

// What the input and output delay strips share: a passive view of one
// channel's delay fader, value field, unit buttons (ms, m, ft) and bypass
// button beside its link buttons. It converts nothing and reports every user
// action; the delay page, which knows the channel and its unit, writes every
// shown value back through the setters.
class DelayStrip : public ChannelStrip
{
    Q_OBJECT

public:
    enum Unit { Milliseconds, Metres, Feet };

    // Moves the fader (0..6800); a change reports itself as a user move does.
    void setSliderValue(int value);
    void setEditText(const QString &text);
    void setBypassChecked(bool checked);
    void setMsButtonStyle(const QString &styleSheet);
    void setMButtonStyle(const QString &styleSheet);
    void setFtButtonStyle(const QString &styleSheet);
    // For a device of variant 'H' or 'F': clears the link states, shows the
    // link buttons the device has and marks the ms button. Variant 0 (no
    // device yet) changes nothing.
    void refreshVariant(char variant);

signals:
    void sigSliderChange(int value);
    void sigTextChange(QString text);
    void sigBypassState(bool state);
    void sigMsButtonChange(int unit);

protected:
    explicit DelayStrip(QWidget *parent);

    // Called by the strip classes once their form is set up; returns the
    // link buttons' group for the class's own slot.
    template<typename Form>
    QButtonGroup *bindForm(Form *form, const QList<QToolButton *> &linkButtons,
                           const QList<QToolButton *> &variantButtons)
    {
        return bindWidgets(form->verticalSlider_delay, form->lineEdit_delay, form->toolButton_bypass,
                           {form->toolButton_ms, form->toolButton_m, form->toolButton_ft}, form->label_title,
                           form->label_num, linkButtons, variantButtons);
    }

private slots:
    void onMs_ButtonObj(int num);
    void on_verticalSlider_delay_valueChanged(int value);
    void on_toolButton_bypass_clicked(bool checked);
    void on_lineEdit_delay_editingFinished();

private:
    QButtonGroup *bindWidgets(DSlider *slider, QLineEdit *edit, QToolButton *bypass,
                              const QList<QToolButton *> &unitButtons, QLabel *title, QLabel *num,
                              const QList<QToolButton *> &linkButtons, const QList<QToolButton *> &variantButtons);

    DSlider *slider = nullptr;
    QLineEdit *edit = nullptr;
    QToolButton *bypass = nullptr;
    QList<QToolButton *> unitButtons;   // ms, m, ft
};
