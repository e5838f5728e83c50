#pragma once

#include "channelstrip.h"

class DLevelBar;
class DSlider;
class QLineEdit;

// What the input and output gain strips share: a passive view of one
// channel's fader, value edit, phase and mute buttons, level meter and link
// buttons. It reports user actions as signals; the gain page, which knows the
// channel, writes every shown value back through the setters.
class GainStrip : public ChannelStrip
{
    Q_OBJECT

public:
    void initLevelBar();
    void setLevel(int value);
    void setSliderValue(int value);
    void setEditText(const QString &text);
    void setPhaserChecked(bool checked);
    void setMuteChecked(bool checked);

signals:
    void sigSliderChange(int value);
    void sigTextChange(QString text);
    void sigPhaserState(bool state);
    void sigMuteState(bool state);
    void sigButtonChange(int num, bool state);

protected:
    explicit GainStrip(QWidget *parent);

    // Called by the strip classes once their form is set up. The link buttons
    // come in id order; variantButtons are those only an 'H' device has.
    // quietSetters: the page's own writes to fader and edit report nothing.
    template<typename Form>
    void bindForm(Form *form, const QList<QToolButton *> &linkButtons, const QList<QToolButton *> &variantButtons,
                  bool quietSetters)
    {
        bindWidgets(form->verticalSlider_gain, form->lineEdit_gain, form->toolButton_phaser, form->toolButton_mute,
                    form->label_title, form->label_num, form->widget_level, linkButtons, variantButtons,
                    quietSetters);
    }

    // The edit's text when reports are on.
    void reportText();

private slots:
    void onCH_ButtonObj(int num);
    void on_verticalSlider_gain_valueChanged(int value);
    void on_toolButton_phaser_clicked(bool checked);
    void on_toolButton_mute_clicked(bool checked);

private:
    void bindWidgets(DSlider *slider, QLineEdit *edit, QToolButton *phaser, QToolButton *mute, QLabel *title,
                     QLabel *num, DLevelBar *level, const QList<QToolButton *> &linkButtons,
                     const QList<QToolButton *> &variantButtons, bool quietSetters);

    DSlider *slider = nullptr;
    QLineEdit *edit = nullptr;
    QToolButton *phaser = nullptr;
    QToolButton *mute = nullptr;
    DLevelBar *level = nullptr;
    bool emitEnabled = true;
    bool quietSetters = false;
};
