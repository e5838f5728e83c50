#include "fuzzstate.h"
#include "fuzztargets.h"

// Decodes the bytes as a record stream and as one record into a scratch
// image, writes that image out and reads it back, and loads the bytes as a
// FIR file header.
int fuzzRecords(const uint8_t *data, size_t size)
{
    const DeviceState &defaults = fuzzStartState();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));

    DeviceState scratch = defaults;
    QByteArray stream = input;
    AllData::applyRecords(stream, scratch);
    AllData::applyRecord(input, scratch);

    QByteArray image = AllData::stateImage(scratch);
    DeviceState again = defaults;
    AllData::applyRecords(image, again);

    QByteArray header = input;
    AllData::loadFirHeader(header, size ? data[0] % 14 : 0);
    return 0;
}

#ifndef CONSOLE_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzRecords(data, size);
}
#endif
