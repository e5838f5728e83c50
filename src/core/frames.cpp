#include "alldata.h"
#include "codecbytes.h"
#include "logging.h"

Q_LOGGING_CATEGORY(lcCodec, "console.codec", QtWarningMsg)

namespace {

constexpr int kHeader = AllData::FrameHeaderSize;
// A whole frame: header, body and sum.
constexpr int kMaxFrameSize = kHeader + AllData::MaxFrameLength;
constexpr int kNowhere = std::numeric_limits<int>::max();

QByteArray replySync() { return QByteArray::fromRawData("\xFD\x32\xE2", 3); }
QByteArray commandSync() { return QByteArray::fromRawData("\xAD\x21\x56", 3); }

bool isReplySync(const char *p) { return p[0] == '\xFD' && p[1] == '\x32' && p[2] == '\xE2'; }
bool isCommandSync(const char *p) { return p[0] == '\xAD' && p[1] == '\x21' && p[2] == '\x56'; }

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
};

// The first sync word at or after `from` that `is` accepts and that is
// followed by `after` more bytes, or -1.
template <typename Is>
int findSync(const QByteArray &b, int from, Is is, int after = 0)
{
    const char *p = b.constData();
    for (int i = from; i + 3 + after <= b.size(); ++i) {
        if (is(p + i))
            return i;
    }
    return -1;
}

bool isSync(const char *p) { return isReplySync(p) || isCommandSync(p); }

// The next frame whose sync word starts at or after `from`; false when there
// is none or its header is not all in yet.
bool frameAt(const QByteArray &b, int from, Frame &f)
{
    const int i = findSync(b, from, isSync, kHeader - 3);
    if (i < 0)
        return false;
    f.at = i;
    f.reply = isReplySync(b.constData() + i);
    f.n = lengthAt(b, i);
    f.whole = f.n <= AllData::MaxFrameLength && b.size() - i - kHeader >= f.n;
    return true;
}

// One splitting step over a receive buffer and the state kept beside it.
//
// The frames are walked from the front, each stepped over by the length in
// its header: sync words inside a frame whose bytes are all in are data,
// never frames. Replies (FD 32 E2) are taken first, then the first frame the
// device started (AD 21 56). A frame still arriving keeps the bytes behind
// it: none are taken from its extent except whole device frames with a good
// sum, which the device may send while a long reply is on its way. A device
// frame stops waiting once another AD 21 56 follows: it is taken to be
// broken, and so is any frame whose bytes stopped coming for the cut-off time
// before newer bytes (or the caller's clock) moved on.
//
// Lengths are bounded by MaxFrameLength: a header declaring more is corrupt
// and only its sync word is dropped. A dropped sync word leaves the rest of
// its header and body in the buffer, to be read again.
class SplitStep
{
public:
    SplitStep(QByteArray &buffer, FrameSplitState &state, QByteArray &ackKey, QByteArray &message,
              QByteArray &reply)
        : b(buffer), s(state), ackKey(ackKey), message(message), reply(reply)
    {
    }

    bool run(qint64 now);

private:
    void take(int at, int len);
    bool dropUnusableLead();
    bool knownScan() const { return s.scan.size >= 0 && b.size() >= s.scan.size; }
    bool resumeScan(int staleBefore);
    bool scan(int from, bool held, Frame first, int wake, int staleBefore, int headerEnd = 0);
    void remember(int from, const Frame &first, int wake);
    void searchAgainFrom(int at);
    bool holds(const Frame &f);
    void takeReply(const Frame &f);
    bool takeDeviceFrame(const Frame &f);

    QByteArray &b;
    FrameSplitState &s;
    QByteArray &ackKey;
    QByteArray &message;
    QByteArray &reply;
    int lastCommandSync = -2;   // looked up once a step needs it
};

bool SplitStep::run(qint64 now)
{
    // Bytes in front of a pause are not continued by the bytes behind it.
    const int staleBefore = now - s.arrivedAt >= FrameSplitState::CutOffMs ? s.seen : 0;
    const bool dropped = dropUnusableLead();
    const bool taken = knownScan() ? resumeScan(staleBefore) : scan(0, false, Frame(), kNowhere, staleBefore);
    if (taken)
        return true;
    if (b.size() > s.seen)
        s.arrivedAt = now;
    s.seen = b.size();
    return dropped;
}

// Every removal goes through here: positions behind it move, so the search
// starts afresh.
void SplitStep::take(int at, int len)
{
    b.remove(at, len);
    if (at < s.seen)
        s.seen -= qMin(len, s.seen - at);
    s.scan = FrameSplitState::Scan();
}

// After a removal at `at` with no frame in front of it: the search goes on
// from there, less the two bytes a sync word may now begin with.
void SplitStep::searchAgainFrom(int at)
{
    const int from = qMax(0, at - 2);
    s.scan = FrameSplitState::Scan{ from, from, -1, 0, false, kNowhere };
}

// Bytes in front of the first sync word can never start a frame. They stay
// (frames are taken from behind them) until the buffer outgrows the largest
// frame; then they go, so a noisy line cannot grow the buffer without bound.
// The last two bytes are kept when no sync word is found: they may be its start.
bool SplitStep::dropUnusableLead()
{
    if (b.size() <= kMaxFrameSize)
        return false;
    // No sync word lies in front of where the last search stopped, but the
    // frame it stopped at.
    int first = knownScan() ? (s.scan.first >= 0 ? s.scan.first : findSync(b, s.scan.resume, isSync))
                            : findSync(b, 0, isSync);
    if (first < 0)
        first = b.size() - 2;
    if (first <= 0)
        return false;
    take(0, first);
    return true;
}

// After a search that found nothing, the buffer held no frame at all, or a
// first frame still arriving and holding the rest. Only what the new bytes
// (or a pause) can change is looked at.
bool SplitStep::resumeScan(int staleBefore)
{
    const FrameSplitState::Scan m = s.scan;
    if (m.first >= 0 && m.first < staleBefore && m.firstEnd > staleBefore) {
        KT_CLOG(lcCodec) << "cut off at" << m.first;
        take(m.first, 3);
        searchAgainFrom(m.first);
        return true;
    }
    if (m.first >= 0 && (b.size() >= m.firstEnd || b.size() >= m.wake))
        return scan(0, false, Frame(), kNowhere, staleBefore);
    if (m.first >= 0 && !m.firstIsReply) {
        // A device frame holds everything behind it until it is whole or
        // another AD 21 56 follows it.
        if (findSync(b, qMax(m.first + 3, m.size - 2), isCommandSync) >= 0)
            return scan(0, false, Frame(), kNowhere, staleBefore);
        s.scan.size = b.size();
        return false;
    }
    const int next = findSync(b, m.resume, isSync, kHeader - 3);
    if (next < 0) {
        s.scan.size = b.size();
        s.scan.resume = qMax(m.resume, b.size() - (kHeader - 1));
        return false;
    }
    // A frame found before `resume` began at least three bytes before it.
    const int headerEnd = m.resume + 3;
    if (m.first < 0)
        return scan(next, false, Frame(), kNowhere, staleBefore, headerEnd);
    Frame first;
    first.at = m.first;
    first.reply = true;
    first.n = m.firstEnd - m.first - kHeader;
    return scan(next, true, first, m.wake, staleBefore, headerEnd);
}

// Walks the frames from `from`; `held` when a frame still arriving (`first`)
// lies in front of it (else nothing does), `wake` the nearest end of the
// frames still arriving behind that one, `headerEnd` (at most) where the
// headers of the frames in front end. A frame that began in front of
// `staleBefore` and does not end there is cut off.
bool SplitStep::scan(int from, bool held, Frame first, int wake, int staleBefore, int headerEnd)
{
    Frame device;               // the device frame to take when no reply is
    bool deviceHeld = false;
    bool deviceFirst = false;
    int wakeBeforeDevice = wake;
    int headerEndBeforeDevice = headerEnd;
    bool nothingBefore = !held;
    Frame f;
    while (frameAt(b, from, f)) {
        if (f.at < staleBefore && f.end() > staleBefore) {
            KT_CLOG(lcCodec) << "cut off at" << f.at;
            take(f.at, 3);
            if (nothingBefore)
                searchAgainFrom(f.at);
            return true;
        }
        if (!held && f.reply && !holds(f)) {
            takeReply(f);
            if (nothingBefore)
                searchAgainFrom(f.at);
            return true;
        }
        if (!f.reply && device.at < 0 && (!held || f.sumHolds(b))) {
            device = f;
            deviceHeld = held;
            deviceFirst = nothingBefore;
            wakeBeforeDevice = wake;
            headerEndBeforeDevice = headerEnd;
        }
        nothingBefore = false;
        headerEnd = qMax(headerEnd, f.at + kHeader);
        if (!held && holds(f)) {
            held = true;
            first = f;
        } else if (held && f.waiting()) {
            wake = qMin(wake, f.end());
        }
        from = f.whole ? f.end() : f.at + 3;
    }
    if (device.at >= 0 && takeDeviceFrame(device)) {
        // Taken from inside a reply still arriving: what was searched in
        // front of it stands, unless it cut into a header found there.
        if (deviceHeld && device.at >= headerEndBeforeDevice)
            s.scan = FrameSplitState::Scan{ device.at, device.at, first.at, first.end(), true, wakeBeforeDevice };
        else if (deviceFirst)
            searchAgainFrom(device.at);
        return true;
    }
    remember(from, first, wake);
    return false;
}

void SplitStep::remember(int from, const Frame &first, int wake)
{
    // A sync word near the end may still get the rest of its header.
    s.scan = FrameSplitState::Scan{ b.size(), qMax(from, b.size() - (kHeader - 1)), first.at, first.end(),
                                    first.reply, first.at >= 0 ? wake : kNowhere };
}

// Still arriving and owning the bytes behind it.
bool SplitStep::holds(const Frame &f)
{
    if (!f.waiting())
        return false;
    if (f.reply)
        return true;
    if (lastCommandSync == -2)
        lastCommandSync = b.lastIndexOf(commandSync());
    // No AD 21 56 can start inside its own sync word.
    return lastCommandSync <= f.at;
}

// Takes a reply that is not waiting for bytes.
void SplitStep::takeReply(const Frame &f)
{
    if (f.n == 0) {
        ackKey = b.mid(f.at, 4);
        KT_CLOG(lcCodec) << "ack" << ackKey.toHex(' ');
        take(f.at, kHeader);
    } else if (!f.whole) {
        take(f.at, 3);
    } else if (f.sumHolds(b)) {
        KT_CLOG(lcCodec) << "reply at" << f.at << b.toHex(' ');
        ackKey = b.mid(f.at, 4);
        message = b.mid(f.at + kHeader, f.n - 1);
        take(f.at, kHeader + f.n);
    } else if (b.indexOf(replySync(), f.at + 3) >= 0) {
        // The length may be what is wrong: a later reply may start inside.
        take(f.at, 3);
    } else {
        take(f.at, kHeader + f.n);
    }
}

// Takes a frame the device started; false when it waits for more bytes.
bool SplitStep::takeDeviceFrame(const Frame &f)
{
    if (holds(f))
        return false;
    if (f.n == 0) {
        take(f.at, kHeader);
    } else if (!f.whole) {
        take(f.at, 3);
    } else {
        if (f.sumHolds(b)) {
            // Sequence 0 asks for no acknowledgement.
            const quint8 seq = byteAt(b, f.at + 3);
            if (seq != 0)
                reply = AllData::replyFrame(seq);
            message = b.mid(f.at + kHeader, f.n - 1);
        }
        take(f.at, kHeader + f.n);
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

QByteArray AllData::commandBody(const QByteArray &frame)
{
    if (frame.size() <= kHeader + 1)
        return QByteArray();
    return frame.mid(kHeader, frame.size() - kHeader - 1);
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
    KT_CLOG(lcCodec) << QStringLiteral("emit data心跳包") << out.data.toHex(' ');
}

bool AllData::parseFrame(QByteArray &buffer, FrameSplitState &state, qint64 nowMs, QByteArray &ackKey,
                         QByteArray &message, QByteArray &reply)
{
    return SplitStep(buffer, state, ackKey, message, reply).run(nowMs);
}

bool AllData::parseFrame(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply)
{
    FrameSplitState fresh;
    return parseFrame(buffer, fresh, 0, ackKey, message, reply);
}
