#include "alldata.h"
#include "fuzztargets.h"

#include <QLoggingCategory>

#include <cstdlib>

namespace {

// Runs the splitter over the buffer the way the communication worker calls it.
void drain(QByteArray &buffer, FrameSplitState &state, qint64 now)
{
    for (;;) {
        QByteArray ack, message, reply;
        const int before = buffer.size();
        if (!AllData::parseFrame(buffer, state, now, ack, message, reply))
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

} // namespace

// The first byte sets the size of the pieces the rest arrives in, as a
// transport hands them over; a piece whose last byte is odd is followed by a
// pause past the cut-off, and the input ends with one.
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
    FrameSplitState state;
    qint64 now = 0;
    for (size_t pos = 0; pos < total; pos += piece) {
        const size_t n = qMin(piece, total - pos);
        buffer.append(bytes + pos, int(n));
        drain(buffer, state, now);
        now += (bytes[pos + n - 1] & 1) ? FrameSplitState::CutOffMs : 1;
    }
    drain(buffer, state, now + FrameSplitState::CutOffMs);
    return 0;
}

#ifndef CONSOLE_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzParseFrame(data, size);
}
#endif
