#include "alldata.h"
#include "fuzztargets.h"

#include <QLoggingCategory>

#include <cstdlib>

// The first byte sets the size of the pieces the rest arrives in, as a
// transport hands them over; the splitter then runs over the buffer the way
// the communication worker calls it.
int fuzzParseFrame(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
        return true;
    }();
    Q_UNUSED(quiet);
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const size_t total = size - 1;

    QByteArray buffer;
    for (size_t pos = 0; pos < total; pos += piece) {
        buffer.append(bytes + pos, int(qMin(piece, total - pos)));
        for (;;) {
            QByteArray ack, message, reply;
            const int before = buffer.size();
            if (!AllData::parseFrame(buffer, ack, message, reply))
                break;
            // A step that reports progress must have taken bytes, or the
            // worker would loop for ever.
            if (buffer.size() >= before)
                abort();
            if (!ack.isEmpty() && (ack.size() != 4 || !ack.startsWith("\xFD\x32\xE2")))
                abort();
            if (!reply.isEmpty() && reply.size() != AllData::FrameHeaderSize)
                abort();
        }
        // What waits in the buffer never outgrows the largest frame.
        if (buffer.size() > AllData::FrameHeaderSize + AllData::MaxFrameLength)
            abort();
    }
    return 0;
}

#ifndef CONSOLE_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzParseFrame(data, size);
}
#endif
