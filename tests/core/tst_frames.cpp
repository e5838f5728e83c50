#include "alldata.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Calls the splitter the way the communication worker does, until it
// returns false; every call that returns true must have taken bytes.
struct SplitResult
{
    QList<QByteArray> acks;
    QList<QByteArray> replies;
    QList<QByteArray> replyPayloads;    // messages that came with an ack
    QList<QByteArray> deviceMessages;   // messages of frames the device started
};

// With the state the worker keeps beside the buffer, at `now`.
SplitResult splitAllAt(QByteArray &buffer, FrameSplitState &state, qint64 now)
{
    SplitResult out;
    for (;;) {
        QByteArray ack, message, reply;
        const int before = buffer.size();
        if (!AllData::parseFrame(buffer, state, now, ack, message, reply))
            break;
        if (buffer.size() >= before) {
            qWarning("splitter returned true without taking bytes");
            break;
        }
        if (!ack.isEmpty())
            out.acks.append(ack);
        if (!message.isEmpty())
            (ack.isEmpty() ? out.deviceMessages : out.replyPayloads).append(message);
        if (!reply.isEmpty())
            out.replies.append(reply);
    }
    return out;
}

SplitResult splitAll(QByteArray &buffer)
{
    FrameSplitState state;
    return splitAllAt(buffer, state, 0);
}

QStringList hexList(const QList<QByteArray> &list)
{
    QStringList out;
    for (const QByteArray &b : list)
        out.append(QString::fromLatin1(b.toHex()));
    return out;
}

// Bytes rich in sync words and headers, as a bad line may deliver them:
// whole frames (some with sync words in their bodies), frames cut short,
// headers of any length, lone sync words and noise.
QByteArray syncRichStream(QRandomGenerator &rng, int tokens)
{
    auto randomBytes = [&](int n) {
        QByteArray out(n, '\0');
        for (char &c : out)
            c = char(rng.bounded(256));
        return out;
    };
    const QByteArray syncs[] = { hex("FD32E2"), hex("AD2156") };
    QByteArray stream;
    for (int i = 0; i < tokens; ++i) {
        const quint8 seq = quint8(rng.bounded(256));
        QByteArray body = randomBytes(int(rng.bounded(1, rng.bounded(8) == 0 ? 600 : 30)));
        if (rng.bounded(3) == 0)
            body.insert(int(rng.bounded(body.size() + 1)), syncs[rng.bounded(2)] + randomBytes(3));
        switch (rng.bounded(12)) {
        case 0: case 1: stream += AllData::replyFrame(seq); break;
        case 2: case 3: stream += AllData::replyFrame(seq, body); break;
        case 4: case 5: stream += AllData::commandFrame(seq, body); break;
        case 6: {
            const QByteArray frame = rng.bounded(2) ? AllData::commandFrame(seq, body)
                                                    : AllData::replyFrame(seq, body);
            stream += frame.left(int(rng.bounded(1, frame.size())));
            break;
        }
        case 7: {
            // Now and then a length that holds everything behind it for long.
            const int lengths[] = { 0, int(rng.bounded(1, 40)), int(rng.bounded(1, 400)),
                                    rng.bounded(10) == 0 ? int(rng.bounded(AllData::MaxFrameLength + 1)) : 7,
                                    AllData::MaxFrameLength + 1 + int(rng.bounded(1000)) };
            const int n = lengths[rng.bounded(5)];
            stream += syncs[rng.bounded(2)] + char(seq) + char(n >> 8) + char(n & 0xFF);
            break;
        }
        case 8: stream += syncs[rng.bounded(2)]; break;
        case 9: stream += AllData::commandFrame(seq, body).left(int(rng.bounded(2, 6))); break;
        default: stream += randomBytes(int(rng.bounded(1, 12))); break;
        }
    }
    return stream;
}

// "t:hex" is bytes arriving at t ms; "t:" a call with nothing new (the
// worker's cut-off timer).
struct Arrival
{
    qint64 at;
    QByteArray bytes;
};

QList<Arrival> arrivals(const QStringList &events)
{
    QList<Arrival> out;
    for (const QString &e : events) {
        const int colon = e.indexOf(QLatin1Char(':'));
        out.append({ e.left(colon).toLongLong(), QByteArray::fromHex(e.mid(colon + 1).toLatin1()) });
    }
    return out;
}

} // namespace

class tst_Frames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sequence_data();
    void sequence();
    void sequenceIsAtomicAcrossThreads();

    void framing_data();
    void framing();

    void split_data();
    void split();
    void splitBounds_data();
    void splitBounds();
    void longReplyInPieces_data();
    void longReplyInPieces();
    void chunkedStreamGivesEveryFrame_data();
    void chunkedStreamGivesEveryFrame();
    void rememberedSearchChangesNoResult_data();
    void rememberedSearchChangesNoResult();
    void cutOff_data();
    void cutOff();
};

void tst_Frames::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_Frames::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
}

void tst_Frames::sequence_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("next");
    QTest::newRow("first frame after start") << 0 << 1;
    QTest::newRow("grows by one") << 57 << 58;
    QTest::newRow("200 is followed by 201") << 200 << 201;
    QTest::newRow("201 wraps to 1") << 201 << 1;
    QTest::newRow("anything above 200 wraps") << 255 << 1;
}

void tst_Frames::sequence()
{
    QFETCH(int, start);
    QFETCH(int, next);
    AllData::frameSeq = quint8(start);
    SendPack pack;
    AllData::buildFrame(pack, KindLevels, 1);
    QCOMPARE(int(quint8(pack.data.at(3))), next);
    QCOMPARE(pack.ack, hex("FD32E2") + char(next));
    QCOMPARE(int(AllData::frameSeq.load()), next);
}

void tst_Frames::sequenceIsAtomicAcrossThreads()
{
    // 200 frames from four threads: every sequence byte 1..200 exactly once.
    AllData::frameSeq = 0;
    constexpr int perThread = 50;
    QList<QByteArray> seen[4];
    QList<QThread *> threads;
    for (auto &list : seen) {
        threads.append(QThread::create([&list] {
            for (int i = 0; i < perThread; ++i) {
                SendPack pack;
                AllData::heartbeatFrame(pack, hex("FA"));
                list.append(pack.ack);
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        QVERIFY(t->wait(10000));
        delete t;
    }
    std::set<int> all;
    for (const auto &list : seen) {
        for (const QByteArray &ack : list)
            all.insert(quint8(ack.at(3)));
    }
    QCOMPARE(int(all.size()), 4 * perThread);
    QCOMPARE(*all.begin(), 1);
    QCOMPARE(*all.rbegin(), 4 * perThread);
}

void tst_Frames::framing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("empty body") << QByteArray() << hex("AD2156 01 0001 00");
    QTest::newRow("heartbeat") << hex("FA") << hex("AD2156 01 0002 FA FA");
    QTest::newRow("sum wraps at 256") << hex("F0 7F") << hex("AD2156 01 0003 F07F 6F");
    QByteArray big(300, char(0x01));
    QTest::newRow("length high byte") << big << hex("AD2156 01 012D") + big + char(0x2C);
}

void tst_Frames::framing()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, frame);
    SendPack pack;
    AllData::heartbeatFrame(pack, body);
    QCOMPARE(pack.data.toHex(' '), frame.toHex(' '));
    QCOMPARE(pack.ack, hex("FD32E201"));

    // A device frame made the same way splits back into its body.
    QByteArray buffer = pack.data;
    QByteArray ack, message, reply;
    QVERIFY(AllData::parseFrame(buffer, ack, message, reply));
    QCOMPARE(message, body);
    QCOMPARE(reply, AllData::replyFrame(1));
    QVERIFY(buffer.isEmpty());
}

// Each step: "result|ackKey|message|reply|buffer left", bytes in hex.
void tst_Frames::split_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("bare acknowledgement")
        << hex("FD32E2 05 0000")
        << QStringList { "1|FD32E205|||", "0||||" };
    QTest::newRow("device frame is acknowledged")
        << hex("AD2156 07 0002 FA FA")
        << QStringList { "1||FA|FD32E2070000|", "0||||" };
    QTest::newRow("device frame with sequence 0 gets no reply")
        << hex("AD2156 00 0002 FA FA")
        << QStringList { "1||FA||", "0||||" };
    QTest::newRow("reply with payload")
        << hex("FD32E2 05 0003 0102 03")
        << QStringList { "1|FD32E205|0102||", "0||||" };
    QTest::newRow("reply is taken before the device frame in front of it")
        << hex("AD2156 07 0002 FAFA FD32E2 05 0000")
        << QStringList { "1|FD32E205|||AD2156070002FAFA", "1||FA|FD32E2070000|", "0||||" };
    QTest::newRow("device frame is taken from behind an incomplete reply")
        << hex("FD32E2 09 0020 0102 AD2156 07 0002 FAFA")
        << QStringList { "1||FA|FD32E2070000|FD32E20900200102", "0||||FD32E20900200102" };
    QTest::newRow("leading garbage stays while frames are taken behind it")
        << hex("1234 AD2156 07 0002 FAFA AD2156 08 0002 FBFB")
        << QStringList { "1||FA|FD32E2070000|1234AD2156080002FBFB", "1||FB|FD32E2080000|1234",
                         "0||||1234" };
    QTest::newRow("reply with a wrong sum and no later reply goes whole")
        << hex("FD32E2 05 0003 0102 00 77")
        << QStringList { "1||||77", "0||||77" };
    QTest::newRow("reply with a wrong sum loses only its sync word to a later reply")
        << hex("FD32E2 05 0003 0102 00 FD32E2 06 0000")
        << QStringList { "1||||050003010200FD32E2060000", "1|FD32E206|||050003010200",
                         "0||||050003010200" };
    QTest::newRow("incomplete device frame waits")
        << hex("AD2156 07 0009 0102")
        << QStringList { "0||||AD215607000901 02" };
    QTest::newRow("incomplete device frame loses its sync word to a later one")
        << hex("AD2156 07 0020 0102 AD2156 08 0002 FAFA")
        << QStringList { "1||||0700200102AD2156080002FAFA", "1||FA|FD32E2080000|0700200102",
                         "0||||0700200102" };
    QTest::newRow("device frame with a wrong sum is dropped unanswered")
        << hex("AD2156 07 0002 FA 00")
        << QStringList { "1||||", "0||||" };
    QTest::newRow("empty device frame is dropped unanswered")
        << hex("AD2156 07 0000 55")
        << QStringList { "1||||55", "0||||55" };
    QTest::newRow("short header waits")
        << hex("FD32E2 05 00")
        << QStringList { "0||||FD32E20500" };

    // A reply header declaring more than any frame carries hides nothing.
    QTest::newRow("corrupt reply length loses its sync word")
        << hex("FD32E2 05 FFFF 0000 FD32E2 06 0000")
        << QStringList { "1||||05FFFF0000FD32E2060000", "1|FD32E206|||05FFFF0000",
                         "0||||05FFFF0000" };
    QTest::newRow("corrupt device frame length loses its sync word")
        << hex("AD2156 07 FFFF 00")
        << QStringList { "1||||07FFFF00", "0||||07FFFF00" };

    // Sync words inside a frame whose bytes are all in are its data: a level
    // report of 253, 50, 226, 5, 0, 0 is no acknowledgement of frame 5.
    QTest::newRow("ack bytes in a device frame's body are its body")
        << hex("AD2156 07 0008 F5FD32E2050000 0B FD32E2 09 0000")
        << QStringList { "1|FD32E209|||AD2156070008F5FD32E20500000B", "1||F5FD32E2050000|FD32E2070000|",
                         "0||||" };
    QTest::newRow("reply header with a wrong sum in a device frame's body")
        << hex("AD2156 07 000B F5FD32E2050003010200 11")
        << QStringList { "1||F5FD32E2050003010200|FD32E2070000|", "0||||" };
    QTest::newRow("device frame with a wrong sum goes whole with the ack bytes in it")
        << hex("AD2156 07 0008 F5FD32E2050000 00")
        << QStringList { "1||||", "0||||" };

    // A frame still arriving keeps its bytes.
    QTest::newRow("device header with a wrong sum inside an incomplete reply stays")
        << hex("FD32E2 09 0020 01 AD2156 07 0002 FA00")
        << QStringList { "0||||FD32E209002001AD2156070002FA00" };
    QTest::newRow("ack bytes inside an incomplete device frame wait with it")
        << hex("AD2156 07 0020 01 FD32E2 05 0000")
        << QStringList { "0||||AD215607002001FD32E2050000" };
}

void tst_Frames::split()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QStringList, steps);
    for (int i = 0; i < steps.size(); ++i) {
        const QStringList f = steps.at(i).split(QLatin1Char('|'));
        QCOMPARE(f.size(), 5);
        QByteArray ack("stale"), message("stale"), reply("stale");
        ack.clear(); message.clear(); reply.clear();
        const bool taken = AllData::parseFrame(buffer, ack, message, reply);
        const QByteArray step = QByteArray::number(i);
        QVERIFY2(taken == (f.at(0) == QLatin1String("1")), step);
        QVERIFY2(ack == QByteArray::fromHex(f.at(1).toLatin1()), step + " ack " + ack.toHex());
        QVERIFY2(message == QByteArray::fromHex(f.at(2).toLatin1()), step + " message " + message.toHex());
        QVERIFY2(reply == QByteArray::fromHex(f.at(3).toLatin1()), step + " reply " + reply.toHex());
        QVERIFY2(buffer == QByteArray::fromHex(f.at(4).toLatin1()), step + " left " + buffer.toHex());
    }
}

void tst_Frames::splitBounds_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("acks");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("left");

    const int max = AllData::MaxFrameLength;
    const QByteArray ack = hex("FD32E2 06 0000");
    const QByteArray device = AllData::commandFrame(9, hex("F5 01"));

    // A long payload within the bound is still arriving: nothing is cut.
    QByteArray arriving = hex("FD32E2 05") + char(max >> 8) + char(max & 0xFF) + QByteArray(100, '\x11');
    QTest::newRow("long reply still arriving waits") << arriving << 0 << 0 << arriving.size();

    // A wrong but plausible length: once its bytes are in, the sum fails and
    // only the sync word goes, so the acknowledgement behind it is found.
    QByteArray plausible = hex("FD32E2 05 0040 00") + ack + QByteArray(0x40, '\x22');
    QTest::newRow("plausible wrong length releases the ack behind it")
        << plausible << 1 << 0 << plausible.size() - 3 - ack.size();

    // The longest reply is taken whole.
    const QByteArray payload(max - 1, '\x01');
    const QByteArray longest = AllData::replyFrame(5, payload);
    QTest::newRow("reply of the largest length") << longest << 1 << 1 << 0;

    // Noise in front of the first sync word does not grow the buffer.
    QByteArray noise(max + 100, '\x33');
    QTest::newRow("noise alone is cut to two bytes") << noise << 0 << 0 << 2;
    QTest::newRow("noise in front of a frame is dropped") << noise + device << 0 << 1 << 0;
    QTest::newRow("little noise in front stays") << QByteArray(10, '\x33') + device << 0 << 1 << 10;
}

void tst_Frames::splitBounds()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, acks);
    QFETCH(int, messages);
    QFETCH(int, left);
    const SplitResult r = splitAll(buffer);
    QCOMPARE(r.acks.size(), acks);
    QCOMPARE(r.replyPayloads.size() + r.deviceMessages.size(), messages);
    QCOMPARE(buffer.size(), left);
}

void tst_Frames::longReplyInPieces_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("inside");

    QTest::newRow("device header with a wrong sum") << 900 << hex("AD2156 07 0005");
    QTest::newRow("device frames still arriving, one behind the other")
        << 980 << hex("AD2156 07 0020 AD2156 08 0020");
    QTest::newRow("ack bytes") << 100 << hex("FD32E2 05 0000");
}

void tst_Frames::longReplyInPieces()
{
    // A full state carried in a reply, longer than one datagram: whatever its
    // payload holds, nothing is taken from it while it arrives.
    QFETCH(int, offset);
    QFETCH(QByteArray, inside);
    QByteArray payload(1503, '\x11');
    payload.replace(offset, inside.size(), inside);
    const QByteArray stream = AllData::replyFrame(5, payload);

    QByteArray buffer = stream.left(1000);
    SplitResult r = splitAll(buffer);
    QVERIFY(r.acks.isEmpty() && r.replyPayloads.isEmpty() && r.deviceMessages.isEmpty());
    QCOMPARE(buffer, stream.left(1000));

    buffer += stream.mid(1000);
    r = splitAll(buffer);
    QCOMPARE(r.acks, QList<QByteArray> { hex("FD32E205") });
    QCOMPARE(r.replyPayloads, QList<QByteArray> { payload });
    QVERIFY(r.deviceMessages.isEmpty());
    QVERIFY(buffer.isEmpty());
}

void tst_Frames::chunkedStreamGivesEveryFrame_data()
{
    QTest::addColumn<bool>("syncInside");
    QTest::newRow("plain bodies") << false;
    QTest::newRow("bodies holding sync words") << true;
}

void tst_Frames::chunkedStreamGivesEveryFrame()
{
    // A stream of mixed frames fed in random pieces, as a transport delivers
    // it, gives every acknowledgement and every message once, each kind in
    // its order. Bodies may hold ack bytes and reply headers, and payloads
    // device headers too (with sums that do not hold): they stay data.
    QFETCH(bool, syncInside);
    QRandomGenerator rng(1234);
    const QByteArray fakes[] = { hex("FD32E2 05 0000"), hex("FD32E2 06 0003 0102 00"),
                                 hex("AD2156 07 0002 FA 00") };
    QByteArray stream;
    QList<QByteArray> acks, replyPayloads, deviceMessages;
    for (int i = 0; i < 300; ++i) {
        const quint8 seq = quint8(1 + i % 200);
        QByteArray body(int(rng.bounded(1, i % 25 == 1 ? 400 : 40)), '\0');
        for (char &c : body)
            c = char(rng.bounded(0x00, 0x80));      // no sync word can form by chance
        const bool reply = i % 3 == 1;
        if (syncInside)
            body.insert(int(rng.bounded(body.size() + 1)), fakes[rng.bounded(reply ? 3 : 2)]);
        switch (i % 3) {
        case 0:
            stream += AllData::replyFrame(seq);
            acks.append(hex("FD32E2") + char(seq));
            break;
        case 1:
            stream += AllData::replyFrame(seq, body);
            acks.append(hex("FD32E2") + char(seq));
            replyPayloads.append(body);
            break;
        default:
            stream += AllData::commandFrame(seq, body);
            deviceMessages.append(body);
            break;
        }
    }

    QByteArray buffer;
    SplitResult all;
    int pos = 0;
    while (pos < stream.size()) {
        const int n = qMin(int(rng.bounded(1, 64)), stream.size() - pos);
        buffer += stream.mid(pos, n);
        pos += n;
        const SplitResult r = splitAll(buffer);
        all.acks += r.acks;
        all.replyPayloads += r.replyPayloads;
        all.deviceMessages += r.deviceMessages;
        QVERIFY(buffer.size() <= AllData::FrameHeaderSize + AllData::MaxFrameLength);
    }
    QVERIFY(buffer.isEmpty());
    QCOMPARE(all.acks, acks);
    // Replies may overtake device frames, so each kind keeps its own order.
    QCOMPARE(all.replyPayloads, replyPayloads);
    QCOMPARE(all.deviceMessages, deviceMessages);
}

void tst_Frames::rememberedSearchChangesNoResult_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("maxPiece");
    QTest::addColumn<bool>("pauses");
    QTest::newRow("byte by byte") << 1u << 1 << false;
    QTest::newRow("small pieces") << 2u << 8 << false;
    QTest::newRow("pieces of a datagram") << 3u << 700 << false;
    QTest::newRow("mixed pieces") << 4u << 64 << false;
    QTest::newRow("mixed pieces, other bytes") << 5u << 64 << false;
    // Once took a device frame from inside a header searched by an earlier call.
    QTest::newRow("pieces of a datagram, other bytes") << 501u << 238 << false;
    QTest::newRow("byte by byte with pauses") << 6u << 1 << true;
    QTest::newRow("small pieces with pauses") << 7u << 8 << true;
    QTest::newRow("mixed pieces with pauses") << 8u << 64 << true;
}

void tst_Frames::rememberedSearchChangesNoResult()
{
    // The state lets the splitter search each byte once; every step must
    // still give what a search of the whole buffer gives. Pieces may come
    // after a pause past the cut-off.
    QFETCH(quint32, seed);
    QFETCH(int, maxPiece);
    QFETCH(bool, pauses);
    QRandomGenerator rng(seed);
    const QByteArray stream = syncRichStream(rng, 1500);

    QByteArray fresh, kept;
    FrameSplitState freshState, keptState;
    qint64 now = 0;
    int steps = 0;      // for the failure message
    int acks = 0;
    int messages = 0;
    for (int pos = 0; pos < stream.size();) {
        const int n = qMin(int(rng.bounded(1, maxPiece + 1)), stream.size() - pos);
        fresh += stream.mid(pos, n);
        kept += stream.mid(pos, n);
        pos += n;
        if (pauses)
            now += rng.bounded(64) == 0 ? FrameSplitState::CutOffMs : 1;
        for (;;) {
            QByteArray ack1, message1, reply1, ack2, message2, reply2;
            freshState.scan = FrameSplitState::Scan();
            const bool more1 = AllData::parseFrame(fresh, freshState, now, ack1, message1, reply1);
            const bool more2 = AllData::parseFrame(kept, keptState, now, ack2, message2, reply2);
            ++steps;
            const QByteArray where = "at byte " + QByteArray::number(pos) + ", step " + QByteArray::number(steps);
            QVERIFY2(more1 == more2, where);
            QVERIFY2(ack1 == ack2 && message1 == message2 && reply1 == reply2, where);
            QVERIFY2(fresh == kept, where);
            acks += !ack1.isEmpty();
            messages += !message1.isEmpty();
            if (!more1)
                break;
        }
    }
    // The stream gives frames of both kinds, not only noise.
    QVERIFY(acks >= 10 && messages >= 100);
}

// Bytes arrive at the times given; what comes out over all the calls.
void tst_Frames::cutOff_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("acks");
    QTest::addColumn<QStringList>("messages");      // payloads and device messages, in order
    QTest::addColumn<QByteArray>("left");

    // A device frame announcing 64 bytes of which 5 came, then the
    // acknowledgement of the frame in flight.
    const QString cut = QStringLiteral("0:AD2156 07 0040 0102030405");
    const QString ack = QStringLiteral("FD32E2 05 0000");
    const QStringList ack05 { QStringLiteral("fd32e205") };
    const QStringList none;

    QTest::newRow("ack behind a cut frame waits under the cut-off")
        << QStringList { cut, "20:" + ack, "119:" } << none << none << hex("AD2156 07 0040 0102030405") + hex(ack.toLatin1());
    QTest::newRow("ack behind a cut frame, once its bytes stopped for the cut-off")
        << QStringList { cut, "20:" + ack, "120:" } << ack05 << none << hex("07 0040 0102030405");
    QTest::newRow("ack arriving after a pause completes at once")
        << QStringList { cut, "500:" + ack } << ack05 << none << hex("07 0040 0102030405");
    QTest::newRow("every ack of five transmissions after the first")
        << QStringList { cut, "3:" + ack, "503:" + ack, "1003:" + ack }
        << QStringList { "fd32e205", "fd32e205", "fd32e205" } << none << hex("07 0040 0102030405");
    QTest::newRow("header cut inside its length")
        << QStringList { "0:AD2156 07", "300:" + ack } << ack05 << none << hex("07");
    QTest::newRow("reply still arriving is cut too")
        << QStringList { "0:FD32E2 09 0020 0102", "10:" + ack, "200:" } << ack05 << none << hex("09 0020 0102");
    QTest::newRow("frame completed only after a pause is cut")
        << QStringList { "0:AD2156 07 0002 FA", "150:FA" } << none << none << hex("07 0002 FA FA");
    QTest::newRow("frame whose bytes keep coming completes")
        << QStringList { "0:AD2156 07 0002", "99:FA", "198:FA" } << none << QStringList { "fa" } << QByteArray();

    // Sync words inside a whole frame stay data: a level report holding the
    // ack bytes of frame 5 does not complete it, in one piece or two.
    const QByteArray levels = AllData::commandFrame(9, hex("F5 FD32E2 05 0000 0B"));
    QTest::newRow("level report holding ack bytes")
        << QStringList { "0:" + levels.toHex(), "500:" } << none << QStringList { "f5fd32e20500000b" } << QByteArray();
    QTest::newRow("level report holding ack bytes, in two pieces")
        << QStringList { "0:" + levels.left(8).toHex(), "40:" + levels.mid(8).toHex(), "500:" }
        << none << QStringList { "f5fd32e20500000b" } << QByteArray();

    // A long reply in pieces that keep coming completes, whatever it holds.
    QByteArray state(1503, '\x11');
    state.replace(900, 6, hex("AD2156 07 0005"));
    const QByteArray longReply = AllData::replyFrame(5, state);
    QStringList pieces;
    for (int i = 0; i * 100 < longReply.size(); ++i)
        pieces << QString::number(i * 99) + QLatin1Char(':') + longReply.mid(i * 100, 100).toHex();
    QTest::newRow("long reply holding AD 21 56, in pieces")
        << pieces << ack05 << QStringList { QString::fromLatin1(state.toHex()) } << QByteArray();
}

void tst_Frames::cutOff()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, acks);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, left);

    QByteArray buffer;
    FrameSplitState state;
    SplitResult all;
    for (const Arrival &a : arrivals(events)) {
        buffer += a.bytes;
        const SplitResult r = splitAllAt(buffer, state, a.at);
        all.acks += r.acks;
        all.replyPayloads += r.replyPayloads;
        all.deviceMessages += r.deviceMessages;
    }
    QCOMPARE(hexList(all.acks), acks);
    QCOMPARE(hexList(all.replyPayloads + all.deviceMessages), messages);
    QCOMPARE(buffer.toHex(), left.toHex());
}

QTEST_GUILESS_MAIN(tst_Frames)
#include "tst_frames.moc"
