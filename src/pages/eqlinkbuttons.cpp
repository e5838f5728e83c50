/*
 * Turns a press on a link button into a change of the link groups in AllData, then lights the
 * buttons again from the groups as they now stand.
 */
#include "eqlinkbuttons.h"

#include "alldata.h"

#include <QAbstractButton>
#include <QButtonGroup>

EqLinkButtons::EqLinkButtons(const QList<QAbstractButton *> &buttons, QObject *parent)
    : QObject(parent)
    , group(new QButtonGroup(this))
{
    // Several members of a group can be lit at once, which an exclusive button group would
    // prevent.
    group->setExclusive(false);
    for (int id = 0; id < buttons.size(); ++id)
        group->addButton(buttons.at(id), id);
    connect(group, &QButtonGroup::idClicked, this, &EqLinkButtons::onPressed);
}

QAbstractButton *EqLinkButtons::button(int id) const
{
    return group->button(id);
}

void EqLinkButtons::refresh(int shown)
{
    shownChannel = shown;
    const QList<int> members = AllData::linkGroupMembers(shown);
    for (QAbstractButton *b : group->buttons()) {
        const int channel = channelOf(group->id(b));
        b->setEnabled(channel != shown);
        // Members of the other side have no button here.
        b->setChecked(channel == shown || members.contains(channel));
    }
}

void EqLinkButtons::onPressed(int id)
{
    QAbstractButton *pressed = group->button(id);
    const int target = channelOf(id);
    if (!armed || !Channel::isRecord(shownChannel) || !Channel::isRecord(target) || target == shownChannel) {
        // A checkable button has already toggled when idClicked arrives, so a refused press is
        // undone by toggling it back.
        pressed->setChecked(!pressed->isChecked());
        return;
    }
    AllData::linkButtonPressed(shownChannel, target, pressed->isChecked());
    refresh(shownChannel);
    emit groupsChanged();
}
