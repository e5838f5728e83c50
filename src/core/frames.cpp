#include "alldata.h"
#include "codecbytes.h"
#include "logging.h"

Q_LOGGING_CATEGORY(lcCodec, "console.codec")

namespace {

constexpr int kHeader = AllData::FrameHeaderSize;
// A whole frame: header, body and sum.
constexpr int kMaxFrameSize = kHeader + AllData::MaxFrameLength;

QByteArray replySync() { return QByteArray::fromRawData("\xFD\x32\xE2", 3); }
QByteArray commandSync() { return QByteArray::fromRawData("\xAD\x21\x56", 3); }

quint8 byteAt(const QByteArray &b, int i) { return quint8(b.at(i)); }
int lengthAt(const QByteArray &b, int c) { return (byteAt(b, c + 4) << 8) | byteAt(b, c + 5); }

quint8 sumOf(const char *p, int n)
{
    quint8 s = 0;
    for (int i = 0; i < n; ++i)
        s = quint8(s + quint8(p[i]));
    return s;
}

QByteArray wrap(const QByteArray &sync, quint8 seq, const QByteArray &body)
{
    const int n = body.size() + 1;
    QByteArray out;
    out.reserve(kHeader + n);
    out.append(sync);
    out.append(char(seq));
    Codec::putWord(out, n);
    out.append(body);
    out.append(char(sumOf(body.constData(), body.size())));
    return out;
}

// Bytes in front of the first sync word can never start a frame. They stay
// (frames are taken from behind them) until the buffer outgrows the largest
// frame; then they go, so a noisy line cannot grow the buffer without bound.
// The last two bytes are kept when no sync word is found: they may be its start.
bool dropUnusableLead(QByteArray &buffer)
{
    if (buffer.size() <= kMaxFrameSize)
        return false;
    int first = buffer.indexOf(replySync());
    const int command = buffer.indexOf(commandSync());
    if (first < 0 || (command >= 0 && command < first))
        first = command;
    if (first < 0)
        first = buffer.size() - 2;
    if (first <= 0)
        return false;
    buffer.remove(0, first);
    return true;
}

} // namespace

quint8 AllData::nextFrameSeq()
{
    quint8 current = frameSeq.load(std::memory_order_relaxed);
    quint8 next;
    do {
        next = current > 200 ? 1 : quint8(current + 1);
    } while (!frameSeq.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}

QByteArray AllData::commandFrame(quint8 seq, const QByteArray &body)
{
    return wrap(commandSync(), seq, body);
}

QByteArray AllData::replyFrame(quint8 seq, const QByteArray &payload)
{
    if (payload.isEmpty()) {
        QByteArray out = replySync();
        out.append(char(seq));
        out.append(2, '\0');
        return out;
    }
    return wrap(replySync(), seq, payload);
}

void AllData::buildFrame(SendPack &out, int kind, int p1, int p2, int p3, int p4, int p5)
{
    const quint8 seq = nextFrameSeq();
    out.ack = replySync();
    out.ack.append(char(seq));
    out.data = commandFrame(seq, buildCommand(kind, p1, p2, p3, p4, p5));
}

void AllData::heartbeatFrame(SendPack &out, const QByteArray &body)
{
    const quint8 seq = nextFrameSeq();
    out.ack = replySync();
    out.ack.append(char(seq));
    out.data = commandFrame(seq, body);
    KT_LOG() << QStringLiteral("emit data心跳包") << out.data.toHex(' ');
}

// One step over a receive buffer. Replies (FD 32 E2) are looked for first,
// then frames the device starts (AD 21 56). A true result means bytes were
// taken and the caller should call again; false means wait for more bytes.
//
// Lengths are bounded by MaxFrameLength: a header declaring more is corrupt
// and only its sync word is dropped, so the frames behind it are found. A
// frame within the bound waits until its bytes are in, which is at most
// MaxFrameLength bytes later, so one bad length cannot hide the replies
// behind it for long, and a long payload that is still arriving is never cut.
bool AllData::parseFrame(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply)
{
    const bool dropped = dropUnusableLead(buffer);

    int c = buffer.indexOf(replySync());
    if (c >= 0 && buffer.size() - c >= kHeader) {
        const int n = lengthAt(buffer, c);
        if (n == 0) {
            ackKey = buffer.mid(c, 4);
            KT_CLOG(lcCodec) << "ack" << ackKey.toHex(' ');
            buffer.remove(c, kHeader);
            return true;
        }
        if (n > MaxFrameLength) {
            buffer.remove(c, 3);
            return true;
        }
        if (buffer.size() - c - kHeader >= n) {
            const char *payload = buffer.constData() + c + kHeader;
            if (sumOf(payload, n - 1) == byteAt(buffer, c + kHeader + n - 1)) {
                KT_CLOG(lcCodec) << "reply at" << c << buffer.toHex(' ');
                ackKey = buffer.mid(c, 4);
                message = buffer.mid(c + kHeader, n - 1);
                buffer.remove(c, kHeader + n);
            } else if (buffer.indexOf(replySync(), c + 3) >= 0) {
                buffer.remove(c, 3);
            } else {
                buffer.remove(c, kHeader + n);
            }
            return true;
        }
        // An incomplete reply waits; device frames behind it are still taken.
    }

    c = buffer.indexOf(commandSync());
    if (c < 0 || buffer.size() - c < kHeader)
        return dropped;
    const quint8 seq = byteAt(buffer, c + 3);
    const int n = lengthAt(buffer, c);
    if (n == 0) {
        buffer.remove(c, kHeader);
        return true;
    }
    if (n > MaxFrameLength) {
        buffer.remove(c, 3);
        return true;
    }
    if (buffer.size() - c - kHeader < n) {
        if (buffer.indexOf(commandSync(), c + 3) >= 0) {
            buffer.remove(c, 3);
            return true;
        }
        return dropped;
    }
    const char *body = buffer.constData() + c + kHeader;
    if (sumOf(body, n - 1) == byteAt(buffer, c + kHeader + n - 1)) {
        // Sequence 0 asks for no acknowledgement.
        if (seq != 0)
            reply = replyFrame(seq);
        message = buffer.mid(c + kHeader, n - 1);
    }
    buffer.remove(c, kHeader + n);
    return true;
}
