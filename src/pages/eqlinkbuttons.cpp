#include "eqlinkbuttons.h"

#include "alldata.h"

#include <QAbstractButton>
#include <QButtonGroup>

EqLinkButtons::EqLinkButtons(const QList<QAbstractButton *> &buttons, QObject *parent)
    : QObject(parent)
    , group(new QButtonGroup(this))
{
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
        pressed->setChecked(!pressed->isChecked());
        return;
    }
    const bool join = pressed->isChecked();
    {
        RecordsLock lock;
        const int key = AllData::linkGroupKey(shownChannel);
        if (!join) {
            if (key >= 0)
                AllData::unlinkChannel(target, key);
        } else if (key >= 0) {
            AllData::linkChannel(target, key);
        } else if (target < shownChannel) {
            AllData::linkChannel(target, target);
            AllData::linkChannel(shownChannel, target);
        } else {
            AllData::linkChannel(target, shownChannel);
        }
    }
    refresh(shownChannel);
    emit groupsChanged();
}
