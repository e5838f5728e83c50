#include "projectfile.h"

#include "alldata.h"
#include "codecbytes.h"
#include "regularfile.h"

#include <memory>

namespace ProjectFile {

bool applyImage(const QByteArray &image)
{
    if (image.size() == 1)
        return true;
    if (image.isEmpty() || quint8(image.at(0)) != CmdImage)
        return false;
    QByteArray records = image.mid(1);
    if (!records.startsWith(Codec::recordMarker()))
        return false;
    // Decoded into a copy first, so a foreign or damaged file changes nothing.
    RecordsLock lock;
    auto scratch = std::make_unique<DeviceState>(AllData::state);
    if (!AllData::applyRecords(records, *scratch))
        return false;
    // The file's external filters replace whatever a coefficient answer
    // still on its way would bring; one the file holds no coefficients for
    // takes the device's, which the push asks for.
    for (int row = Channel::FirstOutput; row < Channel::Count; ++row) {
        ChannelData &d = scratch->channelTable[row];
        if (d.fir.type == FirExternal)
            Codec::markFirCoefsOwn(d);
    }
    AllData::state = *scratch;
    return true;
}

OpenResult open(const QString &path)
{
    QByteArray bytes;
    if (!readRegularFile(path, MaxFileSize + 1, bytes) || bytes.isEmpty())
        return OpenResult::Unreadable;
    if (bytes.size() > MaxFileSize)
        return OpenResult::NotAProject;
    return applyImage(bytes) ? OpenResult::Opened : OpenResult::NotAProject;
}

bool save(const QString &path)
{
    return writeFileWhole(path, AllData::stateImage());
}

} // namespace ProjectFile
