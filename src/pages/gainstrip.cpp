#include "gainstrip.h"

#include "alldata.h"
#include "dlevelbar.h"
#include "dslider.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

GainStrip::GainStrip(QWidget *parent)
    : QWidget(parent)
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
    title = title_;
    num = num_;
    level = level_;
    variantButtons = variantButtons_;
    quietSetters = quietSetters_;
    emitEnabled = true;
    linkState = QVector<quint8>(linkButtons.size(), 0);

    linkGroup = new QButtonGroup(this);
    for (int id = 0; id < linkButtons.size(); ++id)
        linkGroup->addButton(linkButtons.at(id), id);
    connect(linkGroup, &QButtonGroup::idClicked, this, &GainStrip::onCH_ButtonObj);
    refreshVariant(0);
}

QToolButton *GainStrip::linkButton(int id) const
{
    return qobject_cast<QToolButton *>(linkGroup->button(id));
}

void GainStrip::initLevelBar()
{
    level->setColors(Qt::red, Qt::yellow, Qt::green, 255);
    level->setRange(0, 75);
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
    phaser->setChecked(checked);
}

void GainStrip::setMuteChecked(bool checked)
{
    mute->setChecked(checked);
}

void GainStrip::setChannelName(const QString &name)
{
    num->setText(name);
}

void GainStrip::setLinkButtonEnabled(int id, bool enabled)
{
    if (QToolButton *button = linkButton(id))
        button->setEnabled(enabled);
}

void GainStrip::setLinkButtonStyle(int id, const QString &styleSheet)
{
    // Every refresh re-styles all link buttons; an unchanged sheet would
    // still make Qt re-polish the button.
    QToolButton *button = linkButton(id);
    if (button && button->styleSheet() != styleSheet)
        button->setStyleSheet(styleSheet);
}

void GainStrip::setLinkState(int id, bool state)
{
    if (id >= 0 && id < linkState.size())
        linkState[id] = state ? 1 : 0;
}

void GainStrip::refreshVariant(char variant)
{
    linkState.fill(0);
    if (variant != 'H' && variant != 'F')
        return;
    for (QToolButton *button : qAsConst(variantButtons))
        button->setVisible(variant == 'H');
}

void GainStrip::onCH_ButtonObj(int id)
{
    if (id < 0 || id >= linkState.size())
        return;
    linkState[id] ^= 1;
    emit sigButtonChange(id, linkState[id] != 0);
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

void GainStrip::reportText()
{
    if (emitEnabled)
        emit sigTextChange(edit->text());
}

void GainStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && title)
        title->setText(QLabel::tr("Gain"));
    QWidget::changeEvent(event);
}
