#include "alldata.h"
#include "codecbytes.h"

#include <QList>

#include <cstring>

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

// `source` over the target's row and every member of its group, each keeping
// its own link byte; the rows written.
QList<int> applyCopy(const ChannelData &source, int target, bool *changed)
{
    const QList<int> rows = AllData::membersOrSelf(target);
    for (int row : rows) {
        ChannelData &record = AllData::channelTable[row];
        ChannelData result = source;
        result.linkByte = record.linkByte;
        // Coefficients the console does not know are not its own: the core
        // asks the device for the set the target runs instead.
        Codec::markFirCoefsOwn(result);
        if (changed && std::memcmp(&record, &result, sizeof result) != 0)
            *changed = true;
        record = result;
    }
    return rows;
}

} // namespace

bool AllData::copyChannel(int source, int target, bool *changed)
{
    if (changed)
        *changed = false;
    // A record of the other side holds nothing the target uses.
    if (!Channel::isRecord(source) || !Channel::isRecord(target)
        || Channel::isInput(source) != Channel::isInput(target))
        return false;
    RecordsLock lock;
    UnsentCopy copy;
    copy.source = channelTable[source];
    copy.target = target;
    copy.written = applyCopy(copy.source, target, changed);
    if (unsentCopies.size() == kMaxUnsentCopies)
        unsentCopies.removeFirst();
    unsentCopies.append(copy);
    return true;
}

void AllData::reapplyUnsentCopies()
{
    RecordsLock lock;
    for (UnsentCopy &copy : unsentCopies) {
        for (int row : applyCopy(copy.source, copy.target, nullptr)) {
            if (!copy.written.contains(row))
                copy.written.append(row);
        }
    }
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
    // will not be.
    UnsentCopy copy = unsentCopies.at(at);
    unsentCopies.erase(unsentCopies.begin(), unsentCopies.begin() + at + 1);
    // Once more over the group as it stands; a row that left it since keeps
    // the copy it was shown.
    for (int row : applyCopy(copy.source, copy.target, nullptr)) {
        if (!copy.written.contains(row))
            copy.written.append(row);
    }
    return copy.written;
}

void AllData::forgetUnsentCopies()
{
    RecordsLock lock;
    unsentCopies.clear();
}
