/*
 * Holds a strip's link buttons and their on/off states, both indexed by the button id.
 * bindLinkButtons has to run before the other link methods, since it creates the group they search
 * and sizes the states that the id checks rely on. toggleLink flips a state without changing the
 * button's look, which setLinkButtonStyle sets separately.
 */
#include "channelstrip.h"

#include "pagestyles.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ChannelStrip::ChannelStrip(QWidget *parent)
    : QWidget(parent)
{
}

QButtonGroup *ChannelStrip::bindLinkButtons(QLabel *channelName_, const QList<QToolButton *> &linkButtons,
                                            const QList<QToolButton *> &variantButtons_)
{
    channelName = channelName_;
    variantButtons = variantButtons_;
    linkState = QVector<quint8>(linkButtons.size(), 0);
    linkGroup = new QButtonGroup(this);
    for (int id = 0; id < linkButtons.size(); ++id)
        linkGroup->addButton(linkButtons.at(id), id);
    return linkGroup;
}

QToolButton *ChannelStrip::linkButton(int id) const
{
    // An id without a button gives null, which the two setters test for.
    return qobject_cast<QToolButton *>(linkGroup->button(id));
}

void ChannelStrip::setChannelName(const QString &name)
{
    channelName->setText(name);
}

void ChannelStrip::setLinkButtonEnabled(int id, bool enabled)
{
    if (QToolButton *button = linkButton(id))
        button->setEnabled(enabled);
}

void ChannelStrip::setLinkButtonStyle(int id, const QString &styleSheet)
{
    // Every refresh re-styles all link buttons; an unchanged sheet would
    // still make Qt re-polish the button.
    QToolButton *button = linkButton(id);
    if (button && button->styleSheet() != styleSheet)
        button->setStyleSheet(styleSheet);
}

void ChannelStrip::setLinkState(int id, bool state)
{
    if (id >= 0 && id < linkState.size())
        linkState[id] = state ? 1 : 0;
}

void ChannelStrip::refreshVariant(char variant)
{
    linkState.fill(0);
    if (variant != 'H' && variant != 'F')
        return;
    for (QToolButton *button : qAsConst(variantButtons))
        button->setVisible(variant == 'H');
}

bool ChannelStrip::toggleLink(int id, bool *state)
{
    // A refused id leaves *state unwritten, so the caller may read it only after true.
    if (id < 0 || id >= linkState.size())
        return false;
    linkState[id] ^= 1;
    *state = linkState[id] != 0;
    return true;
}

void ChannelStrip::bindTitle(QLabel *title_, const char *text)
{
    title = title_;
    // Only the pointer is kept, so the text has to outlive the strip, as a string literal does.
    titleText = text;
}

void ChannelStrip::finishEntry(QLineEdit *edit, const std::function<void()> &report)
{
    if (finishing)
        return;
    finishing = true;
    report();
    edit->clearFocus();
    finishing = false;
}

void ChannelStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && title)
        title->setText(QLabel::tr(titleText));
    QWidget::changeEvent(event);
}

void ChannelStrip::showForVariant(QWidget *strip, int channel, char variant)
{
    if (variant != 'H' && variant != 'F')
        return;
    // Three inputs and six outputs: no input D, no outputs 7 and 8.
    const bool shown = variant == 'H' || (channel != 3 && channel != 10 && channel != 11);
    // Outputs follow the four inputs, so output 7 is channel 4 + 6 = 10 and output 8 is channel
    // 11.
    if (!shown) {
        // The layout keeps the hidden strip's place empty.
        PageStyles::keepPlaceWhenHidden(strip);
    }
    strip->setVisible(shown);
}
