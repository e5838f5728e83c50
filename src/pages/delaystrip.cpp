/*
 * Turns the widget signals of one strip into signals for the page, and the page's setter calls
 * into widget changes. A strip class hands over its widgets through bindWidgets, which must run
 * before any setter, since the pointers are null until then. The strip keeps no delay or unit
 * value of its own.
 */
#include "delaystrip.h"

#include "dslider.h"
#include "entryfield.h"
#include "linkbuttontable.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

DelayStrip::DelayStrip(QWidget *parent)
    : ChannelStrip(parent)
{
}

QButtonGroup *DelayStrip::bindWidgets(DSlider *slider_, QLineEdit *edit_, QToolButton *bypass_,
                                      const QList<QToolButton *> &unitButtons_, QLabel *title_, QLabel *num,
                                      const QList<QToolButton *> &linkButtons,
                                      const QList<QToolButton *> &variantButtons)
{
    slider = slider_;
    edit = edit_;
    bypass = bypass_;
    unitButtons = unitButtons_;
    bindTitle(title_, QT_TRANSLATE_NOOP("QLabel", "Delay"));
    EntryField::bindNamedSlots(this);

    QButtonGroup *links = bindLinkButtons(num, linkButtons, variantButtons);
    auto *units = new QButtonGroup(this);
    // Button ids follow the list order ms, m, ft, which matches Unit, so a clicked id can be sent
    // as the unit.
    for (int id = 0; id < unitButtons.size(); ++id)
        units->addButton(unitButtons.at(id), id);
    connect(units, &QButtonGroup::idClicked, this, &DelayStrip::onMs_ButtonObj);
    return links;
}

void DelayStrip::setSliderValue(int value)
{
    slider->setValue(value);
}

void DelayStrip::setEditText(const QString &text)
{
    edit->setText(text);
}

// setChecked does not raise clicked, so setting the button from the records reports nothing back.
void DelayStrip::setBypassChecked(bool checked)
{
    bypass->setChecked(checked);
}

void DelayStrip::setMsButtonStyle(const QString &styleSheet)
{
    unitButtons.at(Milliseconds)->setStyleSheet(styleSheet);
}

void DelayStrip::setMButtonStyle(const QString &styleSheet)
{
    unitButtons.at(Metres)->setStyleSheet(styleSheet);
}

void DelayStrip::setFtButtonStyle(const QString &styleSheet)
{
    unitButtons.at(Feet)->setStyleSheet(styleSheet);
}

// Lights ms without clearing the other two unit buttons; the page sets all three afterwards from
// its own units.
void DelayStrip::refreshVariant(char variant)
{
    if (variant == 0)
        return;
    ChannelStrip::refreshVariant(variant);
    setMsButtonStyle(QLatin1String(LinkButtonTable::LitStyle));
}

void DelayStrip::onMs_ButtonObj(int num)
{
    emit sigMsButtonChange(num);
    // The orange button is the strip's only trace of the unit, whatever the
    // page did in its handler.
    for (int id = 0; id < unitButtons.size(); ++id)
        unitButtons.at(id)->setStyleSheet(id == num ? QLatin1String(LinkButtonTable::LitStyle) : QString());
}

void DelayStrip::on_verticalSlider_delay_valueChanged(int value)
{
    emit sigSliderChange(value);
}

void DelayStrip::on_toolButton_bypass_clicked(bool checked)
{
    emit sigBypassState(checked);
}

void DelayStrip::on_lineEdit_delay_editingFinished()
{
    // The text goes out as typed; the page parses it and writes the accepted value back.
    finishEntry(edit, [this] { emit sigTextChange(edit->text()); });
}
