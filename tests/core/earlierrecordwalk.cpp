/*
 * Splits a buffer into records at their markers, applies each to a DeviceState and cuts the
 * consumed bytes off the front. The result is true when every record fitted. External-filter
 * records are measured by their own counts, others by the next marker, with longer readings tried
 * when that does not fit.
 */
#include "earlierrecordwalk.h"

#include "codecbytes.h"

#include <memory>

using namespace Codec;

namespace {

bool applyRecordBytes(const char *record, int size, DeviceState &target)
{
    // fromRawData copies nothing, so the bytes must stay in place during the call.
    return AllData::applyRecord(QByteArray::fromRawData(record, size), target);
}

// The external-filter blocks at the front of `bytes`, read as the decoder
// reads them (a count word whose missing bytes read 0, then the whole
// coefficients present), applied as one D5 record; returns their size.
int applyFirBlocks(const char *bytes, int size, DeviceState &target, bool &fits)
{
    int at = 0;
    for (int row = Channel::FirstOutput; row < Channel::Count; ++row) {
        // The target's own filter types decide which outputs have a block, so records setting them
        // must have been applied before.
        if (target.channelTable[row].fir.type != FirExternal)
            continue;
        int declared = 0;
        // High byte first: 00 03 declares 3. With 10 bytes left after it, two whole coefficients
        // fit and the position moves on by 8.
        for (int k = 0; k < 2; ++k)
            declared = (declared << 8) | (at < size ? quint8(bytes[at++]) : 0);
        at += 4 * qMin(declared, (size - at) / 4);
    }
    fits = AllData::applyRecord(QByteArray(1, char(CmdFirCoefs)) + QByteArray(bytes, at), target);
    return at;
}

bool findRecord(const QByteArray &data, int from, int &begin, int &end)
{
    const QByteArray marker = recordMarker();
    const int at = data.indexOf(marker, from);
    if (at < 0)
        return false;
    begin = at + marker.size();
    end = data.indexOf(marker, begin);
    if (end < 0)
        end = data.size();
    return true;
}

} // namespace

bool earlierApplyRecords(QByteArray &data, DeviceState &target, bool stopAtTheEnd, bool *readAgain)
{
    RecordsLock lock;
    const char *bytes = data.constData();
    const QByteArray marker = recordMarker();
    bool clean = true;
    int pos = 0;
    int begin = 0, end = 0;
    while (findRecord(data, pos, begin, end)) {
        if (begin < data.size() && quint8(bytes[begin]) == CmdFirCoefs) {
            pos = begin + 1;
            // A command byte directly followed by a marker carries no blocks and is skipped
            // without counting as an error.
            if (data.indexOf(marker, pos) == pos)
                continue;
            bool fits = false;
            pos += applyFirBlocks(bytes + pos, data.size() - pos, target, fits);
            clean = fits && clean;
            // Bytes left between the blocks and the next marker make the result unclean; the walk
            // resumes at that marker.
            if (pos < data.size() && data.indexOf(marker, pos) != pos)
                clean = false;
            continue;
        }
        if (end == begin) {
            pos = begin;
            clean = false;
            break;
        }
        bool fitted = applyRecordBytes(bytes + begin, end - begin, target);
        bool stretched = false;
        std::unique_ptr<DeviceState> trial;
        // A record's data may itself contain the marker bytes, so its end is moved to each later
        // marker until it fits. The attempts go to a trial state, leaving the target to the length
        // that worked. If none does, the end stays at the first marker.
        for (int later = end; !fitted && later < data.size();) {
            later = data.indexOf(marker, later + 1);
            if (later < 0)
                later = data.size();
            if (!trial)
                trial = std::make_unique<DeviceState>();
            if (applyRecordBytes(bytes + begin, later - begin, *trial)) {
                fitted = applyRecordBytes(bytes + begin, later - begin, target);
                end = later;
                stretched = true;
            }
        }
        clean = fitted && clean;
        // The last record stays in the buffer without its marker. If it was stretched over inner
        // markers, the next search would find those and read its tail again, which stopAtTheEnd
        // prevents.
        pos = end == data.size() ? begin : end;
        if (stretched && end == data.size()) {
            if (readAgain)
                *readAgain = true;
            if (stopAtTheEnd)
                break;
        }
    }
    data.remove(0, pos);
    return clean;
}
