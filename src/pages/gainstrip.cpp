/*
 * Implements the view side of a gain strip: widget signals become the strip's own signals, and the
 * setters write values back without touching any channel data. bindWidgets must run before any
 * other method, since the widget pointers are null until then.
 */
#include "gainstrip.h"

#include "alldata.h"
#include "dlevelbar.h"
#include "dslider.h"
#include "entryfield.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

GainStrip::GainStrip(QWidget *parent)
    : ChannelStrip(parent)
{
}

void GainStrip::bindWidgets(DSlider *slider_, QLineEdit *edit_, QToolButton *phaser_, QToolButton *mute_,
                            QLabel *title_, QLabel *num_, DLevelBar *level_,
                            const QList<QToolButton *> &linkButtons, const QList<QToolButton *> &variantButtons_,
                            bool quietSetters_)
{
    slider = slider_;
    edit = edit_;
    phaser = phaser_;
    mute = mute_;
    bindTitle(title_, QT_TRANSLATE_NOOP("QLabel", "Gain"));
    EntryField::bindNamedSlots(this);
    level = level_;
    quietSetters = quietSetters_;
    emitEnabled = true;

    QButtonGroup *links = bindLinkButtons(num_, linkButtons, variantButtons_);
    // idClicked comes only from user clicks, so checking a link button in code does not report a
    // link change.
    connect(links, &QButtonGroup::idClicked, this, &GainStrip::onCH_ButtonObj);
    refreshVariant(0);
}

void GainStrip::initLevelBar()
{
    level->setColors(Qt::red, Qt::yellow, Qt::green, 255);
    level->setRange(0, 75);
    // The zones add up to the range, 60 + 10 + 5 = 75, so a change to one must be balanced in the
    // others or in setRange.
    level->setZones(60, 10, 5);
    level->setSegmentThickness(3);
    level->setSegmentGap(2);
    level->setValue(0);
}

void GainStrip::setLevel(int value)
{
    level->setValue(value);
}

void GainStrip::setSliderValue(int value)
{
    // valueChanged runs inside setValue, so the flag has to be down before the call. Without
    // quietSetters it stays up and the report goes out.
    emitEnabled = !quietSetters;
    slider->setValue(value);
    emitEnabled = true;
}

void GainStrip::setEditText(const QString &text)
{
    emitEnabled = !quietSetters;
    edit->setText(text);
    emitEnabled = true;
}

void GainStrip::setPhaserChecked(bool checked)
{
    // setChecked does not emit clicked, so this write is not reported and needs no flag.
    phaser->setChecked(checked);
}

void GainStrip::setMuteChecked(bool checked)
{
    mute->setChecked(checked);
}

void GainStrip::onCH_ButtonObj(int id)
{
    bool state = false;
    if (toggleLink(id, &state))
        emit sigButtonChange(id, state);
}

void GainStrip::on_verticalSlider_gain_valueChanged(int value)
{
    if (emitEnabled)
        emit sigSliderChange(value);
}

void GainStrip::on_toolButton_phaser_clicked(bool checked)
{
    emit sigPhaserState(checked);
}

void GainStrip::on_toolButton_mute_clicked(bool checked)
{
    emit sigMuteState(checked);
}

// Passes the text on unparsed; the page converts it and writes the standard form back through
// setEditText.
void GainStrip::reportText()
{
    if (emitEnabled)
        emit sigTextChange(edit->text());
}
