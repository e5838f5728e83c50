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

// What the splitter knows of the frame whose sync word is at `at`.
struct Frame
{
    int at = -1;
    bool reply = false;
    int n = 0;              // declared length: body (or payload) and sum
    bool whole = false;     // within the bound and every byte of it is in

    int end() const { return at + kHeader + n; }
    bool waiting() const { return !whole && n <= AllData::MaxFrameLength; }
    bool sumHolds(const QByteArray &b) const
    {
        return whole && n > 0 && sumOf(b.constData() + at + kHeader, n - 1) == byteAt(b, end() - 1);
    }
    // Still arriving and owning the bytes behind it. A device frame stops
    // waiting once another AD 21 56 follows: it is taken to be broken.
    bool holds(const QByteArray &b) const
    {
        return waiting() && (reply || b.indexOf(commandSync(), at + 3) < 0);
    }
};

// The next frame whose sync word starts at or after `from`; false when there
// is none or its header is not all in yet.
bool frameAt(const QByteArray &b, int from, Frame &f)
{
    const char *p = b.constData();
    for (int i = from; i + kHeader <= b.size(); ++i) {
        const bool reply = p[i] == '\xFD' && p[i + 1] == '\x32' && p[i + 2] == '\xE2';
        if (!reply && !(p[i] == '\xAD' && p[i + 1] == '\x21' && p[i + 2] == '\x56'))
            continue;
        f.at = i;
        f.reply = reply;
        f.n = lengthAt(b, i);
        f.whole = f.n <= AllData::MaxFrameLength && b.size() - i - kHeader >= f.n;
        return true;
    }
    return false;
}

// Takes a reply that is not waiting for bytes.
bool takeReply(QByteArray &buffer, const Frame &f, QByteArray &ackKey, QByteArray &message)
{
    if (f.n == 0) {
        ackKey = buffer.mid(f.at, 4);
        KT_CLOG(lcCodec) << "ack" << ackKey.toHex(' ');
        buffer.remove(f.at, kHeader);
    } else if (!f.whole) {
        buffer.remove(f.at, 3);
    } else if (f.sumHolds(buffer)) {
        KT_CLOG(lcCodec) << "reply at" << f.at << buffer.toHex(' ');
        ackKey = buffer.mid(f.at, 4);
        message = buffer.mid(f.at + kHeader, f.n - 1);
        buffer.remove(f.at, kHeader + f.n);
    } else if (buffer.indexOf(replySync(), f.at + 3) >= 0) {
        // The length may be what is wrong: a later reply may start inside.
        buffer.remove(f.at, 3);
    } else {
        buffer.remove(f.at, kHeader + f.n);
    }
    return true;
}

// Takes a frame the device started; false when it waits for more bytes.
bool takeDeviceFrame(QByteArray &buffer, const Frame &f, QByteArray &message, QByteArray &reply)
{
    if (f.holds(buffer))
        return false;
    if (f.n == 0) {
        buffer.remove(f.at, kHeader);
    } else if (!f.whole) {
        buffer.remove(f.at, 3);
    } else {
        if (f.sumHolds(buffer)) {
            // Sequence 0 asks for no acknowledgement.
            const quint8 seq = byteAt(buffer, f.at + 3);
            if (seq != 0)
                reply = AllData::replyFrame(seq);
            message = buffer.mid(f.at + kHeader, f.n - 1);
        }
        buffer.remove(f.at, kHeader + f.n);
    }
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

// One step over a receive buffer. The frames are walked from the front, each
// stepped over by the length in its header: sync words inside a frame whose
// bytes are all in are data, never frames. Replies (FD 32 E2) are taken
// first, then the first frame the device started (AD 21 56). A true result
// means bytes were taken and the caller should call again; false means wait
// for more bytes.
//
// A frame still arriving keeps the bytes behind it: none are taken from its
// extent except whole device frames with a good sum, which the device may send
// while a long reply is on its way.
//
// Lengths are bounded by MaxFrameLength: a header declaring more is corrupt
// and only its sync word is dropped. A wrong length within the bound keeps
// the replies behind it until that many bytes are in, which on a quiet line
// may be long (the worker resends meanwhile). Then a reply's sum fails and
// only its sync word goes, so the replies inside are found; a device frame
// goes whole, unless a later AD 21 56 has taken its sync word first. A long
// payload still arriving is never cut.
bool AllData::parseFrame(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply)
{
    const bool dropped = dropUnusableLead(buffer);

    Frame device;               // the device frame to take when no reply is
    bool held = false;          // behind the start of a frame still arriving
    Frame f;
    for (int from = 0; frameAt(buffer, from, f);) {
        if (!held && f.reply && !f.holds(buffer))
            return takeReply(buffer, f, ackKey, message);
        if (!f.reply && device.at < 0 && (!held || f.sumHolds(buffer)))
            device = f;
        held = held || f.holds(buffer);
        from = f.whole ? f.end() : f.at + 3;
    }
    if (device.at >= 0 && takeDeviceFrame(buffer, device, message, reply))
        return true;
    return dropped;
}
