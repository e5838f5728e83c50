#include "alldata.h"

#include <algorithm>

namespace {

TypeNumCH form(int channel) { return channelToTypeNum(channel); }
int number(TypeNumCH ch) { return typeIndexToChannel(ch); }

void setLinkByte(int channel, int value)
{
    // Members that are no channel record (only device records make them) have no byte.
    if (Channel::isRecord(channel))
        AllData::channelTable[channel].linkByte = quint8(value);
}

// Stores the group of list `from` under key `to`; every member gets to + 1.
void rekey(int from, int to)
{
    if (from != to) {
        AllData::linkGroups[to] = AllData::linkGroups[from];
        AllData::linkGroups[from].clear();
    }
    for (const TypeNumCH &m : qAsConst(AllData::linkGroups[to]))
        setLinkByte(number(m), to + 1);
}

// Removes `channel` from the group with key `key`; dissolves a group left with
// fewer than two members and re-keys one whose leader left. The caller sets
// the channel's own link byte.
void leave(int channel, int key)
{
    QList<TypeNumCH> &group = AllData::linkGroups[key];
    AllData::sortLinkGroup(group);
    const bool wasLeader = !group.isEmpty() && number(group.first()) == channel;
    group.removeOne(form(channel));
    if (group.size() < 2) {
        for (const TypeNumCH &m : qAsConst(group))
            setLinkByte(number(m), 0);
        group.clear();
    } else if (wasLeader) {
        rekey(key, number(group.first()));
    }
}

} // namespace

int AllData::minValue(int a, int b)
{
    return b < a ? b : a;
}

void AllData::sortLinkGroup(QList<TypeNumCH> &group)
{
    // Stable: equal channel numbers keep their order.
    std::stable_sort(group.begin(), group.end(),
                     [](TypeNumCH a, TypeNumCH b) { return number(a) < number(b); });
}

int AllData::linkGroupKey(int channel)
{
    RecordsLock lock;
    if (!Channel::isRecord(channel))
        return -1;
    const int byte = channelTable[channel].linkByte;
    if (byte == 0 || byte > 32)
        return -1;
    if (!linkGroups[byte - 1].contains(form(channel)))
        return -1;
    return byte - 1;
}

QList<int> AllData::linkGroupMembers(int channel)
{
    RecordsLock lock;
    QList<int> members;
    const int key = linkGroupKey(channel);
    if (key < 0)
        return members;
    for (const TypeNumCH &m : qAsConst(linkGroups[key])) {
        // Outside data may list a device target or an index past its side,
        // which names no channel record; a channel of the other side, whose
        // module a linked change does not send; or a channel listed in two
        // groups, which belongs to the one its link byte names.
        const int ch = number(m);
        if (Channel::isRecord(ch) && form(ch) == m && Channel::isInput(ch) == Channel::isInput(channel)
            && linkGroupKey(ch) == key)
            members.append(ch);
    }
    return members;
}

QList<int> AllData::membersOrSelf(int channel)
{
    if (!Channel::isRecord(channel))
        return {};
    const QList<int> members = linkGroupMembers(channel);
    return members.isEmpty() ? QList<int>{channel} : members;
}

bool AllData::linkChannel(int c, int k)
{
    RecordsLock lock;
    if (!Channel::isRecord(c) || k < 0 || k >= 32)
        return false;

    if (linkGroups[k].isEmpty()) {
        // A new group keyed k: k must be a free channel not above c.
        if (k != c && (!Channel::isRecord(k) || k > c || linkGroupKey(k) >= 0))
            return false;
        const int oldKey = linkGroupKey(c);
        if (oldKey >= 0)
            leave(c, oldKey);
        if (c != k) {
            linkGroups[k] = { form(k), form(c) };
            setLinkByte(k, k + 1);
        } else {
            linkGroups[k] = { form(c) };
        }
        setLinkByte(c, k + 1);
        return true;
    }

    // A list the device keyed other than by a member of its own: joining it
    // would put c with channels it was never meant to follow.
    if (!Channel::isRecord(k) || !linkGroups[k].contains(form(k)))
        return false;

    sortLinkGroup(linkGroups[k]);
    const int lowest = number(linkGroups[k].first());

    if (linkGroups[k].contains(form(c))) {
        // Linking a member again takes it out.
        leave(c, k);
        setLinkByte(c, 0);
        return true;
    }

    const int oldKey = linkGroupKey(c);
    if (oldKey >= 0)
        leave(c, oldKey);

    linkGroups[k].append(form(c));
    if (lowest < c) {
        setLinkByte(c, k + 1);
    } else {
        sortLinkGroup(linkGroups[k]);
        rekey(k, c);
    }
    return true;
}

bool AllData::unlinkChannel(int c, int k)
{
    RecordsLock lock;
    if (!Channel::isRecord(c) || k < 0 || k >= 32 || !linkGroups[k].contains(form(c))) {
        // Not in that group: nothing to take out, but a stale link byte is cleared.
        if (Channel::isRecord(c) && linkGroupKey(c) < 0)
            setLinkByte(c, 0);
        return false;
    }
    leave(c, k);
    setLinkByte(c, 0);
    return true;
}

bool AllData::linkButtonPressed(int channel, int target, bool join)
{
    if (!Channel::isRecord(channel) || !Channel::isRecord(target))
        return false;
    RecordsLock lock;
    // A link byte that names no group holding the channel counts as not linked.
    const int key = linkGroupKey(channel);
    if (!join) {
        if (key < 0)
            return false;
        unlinkChannel(target, key);
        return true;
    }
    if (key >= 0)
        return linkChannel(target, key);
    // The lower channel leads the new group.
    if (target <= channel)
        return linkChannel(target, target) && linkChannel(channel, target);
    return linkChannel(target, channel);
}
