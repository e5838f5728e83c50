#include "alldata.h"
#include "codecbytes.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// A copy the copy dialog made that the core has not sent yet: the device
// may replace the records meanwhile (a state it sends unasked, EQ records),
// and the copy the user was told of must still be what goes out.
struct UnsentCopy
{
    ChannelData source;     // the source as it was copied
    int target = -1;
    QList<int> written;     // the rows it went over
};

// Guarded by the records lock. Bounded: the core takes each copy once its
// notice arrives; one that never will is not kept for ever.
QList<UnsentCopy> unsentCopies;
constexpr int kMaxUnsentCopies = 8;

// `source` over each of `rows`, each keeping its own link byte and its live
// readings (meter level, the dynamic EQ's gain): those are the device's, and
// its next report replaces them.
void applyCopy(const ChannelData &source, const QList<int> &rows)
{
    for (int row : rows) {
        ChannelData &record = AllData::channelTable[row];
        const ChannelData own = record;
        record = source;
        record.linkByte = own.linkByte;
        record.level = own.level;
        std::copy(std::begin(own.deqLiveGain), std::end(own.deqLiveGain), record.deqLiveGain);
        // Coefficients the console does not know are not its own: the core
        // asks the device for the set the target runs instead.
        Codec::markFirCoefsOwn(record);
    }
}

} // namespace

bool AllData::copyChannel(int source, int target)
{
    // A record of the other side holds nothing the target uses.
    if (!Channel::isRecord(source) || !Channel::isRecord(target)
        || Channel::isInput(source) != Channel::isInput(target))
        return false;
    RecordsLock lock;
    UnsentCopy copy;
    copy.source = channelTable[source];
    copy.target = target;
    // The rows of target's group now: the copy stays on them whatever the
    // device makes of the group before it goes.
    copy.written = membersOrSelf(target);
    applyCopy(copy.source, copy.written);
    if (unsentCopies.size() == kMaxUnsentCopies)
        unsentCopies.removeFirst();
    unsentCopies.append(copy);
    return true;
}

void AllData::reapplyUnsentCopies()
{
    RecordsLock lock;
    for (const UnsentCopy &copy : unsentCopies)
        applyCopy(copy.source, copy.written);
}

QList<int> AllData::takeUnsentCopy(int target)
{
    RecordsLock lock;
    int at = 0;
    while (at < unsentCopies.size() && unsentCopies.at(at).target != target)
        ++at;
    if (at == unsentCopies.size())
        return membersOrSelf(target);
    // The copies are sent in the order they were made: any before this one
    // will not be. The records are not written again: device data that came
    // since took the copy when it came, so what differs now is a page's
    // newer edit.
    const QList<int> written = unsentCopies.at(at).written;
    unsentCopies.erase(unsentCopies.begin(), unsentCopies.begin() + at + 1);
    return written;
}

void AllData::forgetUnsentCopies()
{
    RecordsLock lock;
    unsentCopies.clear();
}
