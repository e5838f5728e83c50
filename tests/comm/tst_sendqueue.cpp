/*
 * Checks how commands for a device wait to be sent: frames go in through a handler that drops
 * unusable ones, gives each accepted one a wait time and lets a newer command replace a waiting
 * one about the same setting. The table-driven tests look at the queue right after putting frames
 * in. The later ones take frames out, where a dequeue both hands over the next frame and ends the
 * flight of the one before. They then ask what the device has still to take, now or counted from a
 * message it sent, and what remains after clearing.
 */
#include "alldata.h"
#include "commtesthelpers.h"
#include "framebody.h"
#include "phsenddatahandle.h"
#include "sendqueue.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Two connection kinds, so the tests can tell apart lines that differ in kind as well as in
// address.
const SendType Udp{QStringLiteral("UDPSOCKET_PORT"), QStringLiteral("192.168.1.5")};
const SendType Serial{QStringLiteral("SERIAL_PORT"), QStringLiteral("ttyS0")};

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Command bodies as the encoder builds them from the records.
QByteArray cmd(int kind, int p1 = -1, int p2 = -1, int p3 = -1, int p4 = -1, int p5 = -1)
{
    // An argument left at -1 is one the command kind does not use. What p1 to p5 mean changes with
    // the kind, so the rows below are read per kind.
    return AllData::buildCommand(kind, p1, p2, p3, p4, p5);
}

// Module state of the gains of the inputs, starting at index 0. It covers the same setting as a
// plain gain command but must not be confused with it.
QByteArray gainInputsState() { return cmd(KindModuleState, KindGain, TypeNumCH::Input, 0); }
QByteArray wholeState() { return cmd(KindModuleState, 0); }

SendPack pack(quint8 seq, const QByteArray &body)
{
    // The sequence number goes into both the frame and its acknowledgement key, so two commands
    // with equal bodies can still be told apart in the queue.
    return SendPack{TestFrames::command(seq, body), TestFrames::ackKey(seq)};
}

struct Fixture
{
    SendQueue queue;
    // The handle is bound to the queue above it. Members are built in declaration order and
    // destroyed in reverse, so the queue has to stay declared first.
    PHSendDatahandle handle{queue};

    // Tests that look at bodies alone leave seq at 1; those that must know which of two equal
    // commands survived pass their own.
    void put(const SendType &type, const QByteArray &body, quint8 seq = 1) { handle.onDisposeData(type, pack(seq, body)); }
    // Waiting commands in sending order, without the framing. A frame taken by dequeue() is no
    // longer among them.
    QList<QByteArray> bodies() const
    {
        QList<QByteArray> out;
        for (const SendMesStr &m : queue.messages())
            out.append(frameBody(m.data));
        return out;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot named X_data with X as its table of
// rows. The tests share no state, since each builds its own queue, so their order is free.
class tst_SendQueue : public QObject
{
    Q_OBJECT

private slots:
    void waitTime_data();
    void waitTime();
    void dropsAndKeeps_data();
    void dropsAndKeeps();
    void supersede_data();
    void supersede();
    void supersededFrameRejoinsAtEnd();
    void quickChangesToTwoChannelsBothArrive();
    void repeatedChangesSendLastValueOnce();
    void dequeueOnEmptyQueue();
    void pendingStartsWithTheFrameInFlight();
    void pendingAfterAMessage();
    void clearAllButOneLine();
};

void tst_SendQueue::waitTime_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("full-state request") << hex("FFF200") << 2500;
    QTest::newRow("preset recall") << hex("F30103") << 1000;
    QTest::newRow("request F8") << hex("FFF8") << 100;
    QTest::newRow("heartbeat") << hex("FA") << 500;
    QTest::newRow("gain") << hex("01000150") << 500;
    // The framing adds seven bytes, so a one-byte body makes an 8-byte frame. F3 without its
    // following bytes gets the ordinary 500 ms and not the 1000 ms of a full recall.
    QTest::newRow("recall byte alone, 8-byte frame") << hex("F3") << 500;
    // Bytes after FF F8 do not change the wait, unlike the bare F3 above.
    QTest::newRow("FF F8 with other bytes") << hex("FFF80102") << 100;
    QTest::newRow("identify request") << hex("FFF7") << 500;
}

void tst_SendQueue::waitTime()
{
    QFETCH(QByteArray, body);
    QFETCH(int, waitMs);
    Fixture f;
    f.put(Udp, body);
    // Checked before first() is called, which needs a list that is not empty. A failed QCOMPARE
    // leaves the function.
    QCOMPARE(f.queue.size(), 1);
    QCOMPARE(f.queue.messages().first().timeoutMs, waitMs);
}

void tst_SendQueue::dropsAndKeeps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("addr");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("queued");
    const QByteArray gain = TestFrames::command(1, hex("01000150"));
    QTest::newRow("gain frame") << Udp.type << Udp.addr << gain << true;
    QTest::newRow("no connection kind") << QString() << Udp.addr << gain << false;
    // A missing connection kind drops the frame, a missing address does not.
    QTest::newRow("empty address is queued") << Udp.type << QString() << gain << true;
    QTest::newRow("six bytes") << Udp.type << Udp.addr << gain.left(6) << false;
    QTest::newRow("five bytes") << Udp.type << Udp.addr << gain.left(5) << false;
    // Seven bytes is the shortest frame accepted: framing around no body. The two rows above cut
    // an 11-byte gain frame below that.
    QTest::newRow("seven bytes (empty body)") << Udp.type << Udp.addr << TestFrames::command(1, QByteArray()) << true;
}

void tst_SendQueue::dropsAndKeeps()
{
    QFETCH(QString, kind);
    QFETCH(QString, addr);
    QFETCH(QByteArray, frame);
    QFETCH(bool, queued);
    Fixture f;
    // The spy has to exist before the frame is handed over, or it would miss the signal.
    QSignalSpy wakes(&f.handle, &PHSendDatahandle::sigUpdateWrite);
    f.handle.onDisposeData(SendType{kind, addr}, SendPack{frame, TestFrames::ackKey(1)});
    QCOMPARE(f.queue.size(), queued ? 1 : 0);
    // A dropped frame must not wake the writer either.
    QCOMPARE(wakes.count(), queued ? 1 : 0);
    if (queued) {
        // What is queued has to carry the kind, address, frame and key exactly as they were given.
        const SendMesStr m = f.queue.messages().first();
        QCOMPARE(m.type, kind);
        QCOMPARE(m.addr, addr);
        QCOMPARE(m.data, frame);
        QCOMPARE(m.ack, TestFrames::ackKey(1));
    }
}

void tst_SendQueue::supersede_data()
{
    QTest::addColumn<SendType>("firstTo");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<SendType>("secondTo");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("superseded");

    const SendType otherUdp{Udp.type, QStringLiteral("192.168.1.6")};
    // The same device as Udp with its last number written as 05. The row using it expects a
    // replacement, so addresses must be matched by meaning and not by text.
    const SendType sameUdpOtherText{Udp.type, QStringLiteral("192.168.1.05")};
    const int in = TypeNumCH::Input, out = TypeNumCH::Output, gen = TypeNumCH::DeviceWide;
    const QByteArray gainA = cmd(KindGain, in, 0);

    QTest::newRow("gain, same input") << Udp << gainA << Udp << gainA << true;
    QTest::newRow("gain, inputs A and B") << Udp << gainA << Udp << cmd(KindGain, in, 1) << false;
    // Output 1 also has index 0, so this row fails if the channel type is left out of the
    // comparison.
    QTest::newRow("gain, input A and output 1") << Udp << gainA << Udp << cmd(KindGain, out, 0) << false;
    QTest::newRow("gain and mute of one input") << Udp << gainA << Udp << cmd(KindMute, in, 0) << false;
    QTest::newRow("gain, other device") << Udp << gainA << otherUdp << gainA << false;
    QTest::newRow("gain, one device written two ways") << Udp << gainA << sameUdpOtherText << gainA << true;
    QTest::newRow("gain, serial and udp") << Serial << gainA << Udp << gainA << false;
    QTest::newRow("delay, same output") << Udp << cmd(KindDelay, out, 2) << Udp << cmd(KindDelay, out, 2) << true;
    QTest::newRow("routing, A to 1 twice") << Udp << cmd(KindRoute, in, 0, out, 0) << Udp << cmd(KindRoute, in, 0, out, 0) << true;
    // Route arguments are source type and index, then destination type and index. The last one
    // alone differs here, and both routes must arrive.
    QTest::newRow("routing, A to 1 and A to 2") << Udp << cmd(KindRoute, in, 0, out, 0) << Udp << cmd(KindRoute, in, 0, out, 1) << false;
    QTest::newRow("PEQ band 3, same channel") << Udp << cmd(KindPeqCurveBand, 7, 3, in, 0) << Udp << cmd(KindPeqCurveBand, 7, 3, in, 0) << true;
    // With parameter 7 the band comes second and the channel after it, so 3 and 4 are bands of the
    // same input.
    QTest::newRow("PEQ bands 3 and 4") << Udp << cmd(KindPeqCurveBand, 7, 3, in, 0) << Udp << cmd(KindPeqCurveBand, 7, 4, in, 0) << false;
    QTest::newRow("PEQ band type and band data") << Udp << cmd(KindPeqCurveBand, 6, 3, in, 0) << Udp << cmd(KindPeqCurveBand, 7, 3, in, 0) << false;
    // Parameters 4 and 5 have no band, so the channel moves up one place. Reading the output type
    // as a band would compare the wrong bytes.
    QTest::newRow("high-pass and low-pass frequency") << Udp << cmd(KindPeqCurveBand, 4, out, 0) << Udp << cmd(KindPeqCurveBand, 5, out, 0) << false;
    QTest::newRow("compressor ratio and attack") << Udp << cmd(KindComp, 3, out, 0) << Udp << cmd(KindComp, 4, out, 0) << false;
    QTest::newRow("compressor ratio twice") << Udp << cmd(KindComp, 3, out, 0) << Udp << cmd(KindComp, 3, out, 0) << true;
    QTest::newRow("DEQ threshold bands 0 and 1") << Udp << cmd(KindDeq, 2, 0, in, 0) << Udp << cmd(KindDeq, 2, 1, in, 0) << false;
    QTest::newRow("GEQ band 5 twice") << Udp << cmd(KindGeq, 2, 5, in, 0) << Udp << cmd(KindGeq, 2, 5, in, 0) << true;
    // For FIR parameters the channel comes before the parameter id, the other way round from the
    // compressor rows.
    QTest::newRow("FIR order of two outputs") << Udp << cmd(KindFirParam, out, 0, FirIdOrder) << Udp << cmd(KindFirParam, out, 1, FirIdOrder) << false;
    QTest::newRow("generator frequency twice") << Udp << cmd(KindGenerator, 2) << Udp << cmd(KindGenerator, 2) << true;
    QTest::newRow("generator frequency and type") << Udp << cmd(KindGenerator, 2) << Udp << cmd(KindGenerator, 1) << false;
    QTest::newRow("heartbeat") << Udp << hex("FA") << Udp << hex("FA") << true;
    QTest::newRow("identify request") << Udp << cmd(KindRequest, CmdIdentity) << Udp << cmd(KindRequest, CmdIdentity) << true;
    QTest::newRow("identify and full-state request") << Udp << cmd(KindRequest, CmdIdentity) << Udp << cmd(KindRequest, CmdModuleState, 0) << false;
    // The two differ in the state value alone, yet both must be sent: for this command a new value
    // does not make the older one obsolete.
    QTest::newRow("connection state 7F then 00") << Udp << cmd(KindConnectionState, 0x7F) << Udp << cmd(KindConnectionState, 0) << false;
    QTest::newRow("module gain, inputs twice") << Udp << gainInputsState() << Udp << gainInputsState() << true;
    QTest::newRow("module gain, inputs and outputs") << Udp << gainInputsState() << Udp << cmd(KindModuleState, KindGain, out, 0) << false;
    QTest::newRow("module gain and module mute") << Udp << gainInputsState() << Udp << cmd(KindModuleState, KindMute, in, 0) << false;
    // Both cover input A, but a single command and a module state do not replace one another; they
    // stay in the order they came.
    QTest::newRow("gain command and module gain") << Udp << gainA << Udp << gainInputsState() << false;
    QTest::newRow("whole state, then module gain") << Udp << wholeState() << Udp << gainInputsState() << false;
    QTest::newRow("module gain, then whole state") << Udp << gainInputsState() << Udp << wholeState() << false;
    // A whole state neither replaces nor is replaced, not even by an identical one.
    QTest::newRow("whole state twice") << Udp << wholeState() << Udp << wholeState() << false;
    QTest::newRow("input routing module twice") << Udp << cmd(KindModuleState, KindRoute, in, 0, out, 0) << Udp << cmd(KindModuleState, KindRoute, in, 0, out, 0) << true;
    QTest::newRow("input and generator routing modules") << Udp << cmd(KindModuleState, KindRoute, in, 0, out, 0) << Udp << cmd(KindModuleState, KindRoute, gen, 0, gen, 0) << false;
    QTest::newRow("link groups module twice") << Udp << cmd(KindModuleState, KindLinkGroups) << Udp << cmd(KindModuleState, KindLinkGroups) << true;
    // Coefficient transfers stay queued even when both bodies are equal, in contrast to the other
    // repeated requests above.
    QTest::newRow("FIR coefficient request twice") << Udp << cmd(KindRequest, CmdFir, out, 0) << Udp << cmd(KindRequest, CmdFir, out, 0) << false;
    QTest::newRow("FIR coefficient upload twice") << Udp << cmd(KindModuleState, KindFirCoefs, out, 0) << Udp << cmd(KindModuleState, KindFirCoefs, out, 0) << false;
}

void tst_SendQueue::supersede()
{
    QFETCH(SendType, firstTo);
    QFETCH(QByteArray, first);
    QFETCH(SendType, secondTo);
    QFETCH(QByteArray, second);
    QFETCH(bool, superseded);
    Fixture f;
    QSignalSpy wakes(&f.handle, &PHSendDatahandle::sigUpdateWrite);
    f.put(firstTo, first, 1);
    f.put(secondTo, second, 2);
    // The writer is woken for the second frame even when it replaces the first and the queue does
    // not grow.
    QCOMPARE(wakes.count(), 2);
    const QList<SendMesStr> queued = f.queue.messages();
    QCOMPARE(queued.size(), superseded ? 1 : 2);
    // Holds in both cases, since a replacing frame goes to the end just as a new one does.
    // Sequence 2 proves that the later of two equal bodies was kept.
    QCOMPARE(queued.last().data, TestFrames::command(2, second));
    QCOMPARE(queued.last().ack, TestFrames::ackKey(2));
    // The address stays as the second sender wrote it, even where it matched the first in another
    // spelling.
    QCOMPARE(queued.last().addr, secondTo.addr);
}

void tst_SendQueue::supersededFrameRejoinsAtEnd()
{
    // A linked module state queued after a gain change carries the older
    // value; the newer gain change must still be the last word.
    Fixture f;
    // Gain 10 is removed when gain 30 comes in, and 30 goes behind the module state. Had it taken
    // the place of 10, the module state would be sent after it and put the older value back.
    f.put(Udp, hex("01000010"));
    f.put(Udp, gainInputsState());
    f.put(Udp, hex("02000101"));
    f.put(Udp, hex("01000030"));
    QCOMPARE(f.bodies(), (QList<QByteArray>{gainInputsState(), hex("02000101"), hex("01000030")}));
}

void tst_SendQueue::quickChangesToTwoChannelsBothArrive()
{
    Fixture f;
    f.put(Udp, hex("01000010"));
    f.put(Udp, hex("01000120"));
    f.put(Udp, hex("01000011"));
    // The third byte is the channel index. The second value for index 0 removes 10 and joins
    // behind index 1, whose command is untouched.
    QCOMPARE(f.bodies(), (QList<QByteArray>{hex("01000120"), hex("01000011")}));
}

void tst_SendQueue::repeatedChangesSendLastValueOnce()
{
    Fixture f;
    f.put(Udp, wholeState());
    // Values 1, 2 and 3 go out with sequences 2, 3 and 4, the whole state having used 1. Two of
    // them are replaced, leaving value 3 with key 4.
    for (int v = 1; v <= 3; ++v)
        f.put(Udp, hex("01000000").left(3) + char(v), quint8(v + 1));
    QCOMPARE(f.bodies(), (QList<QByteArray>{wholeState(), hex("01000003")}));
    QCOMPARE(f.queue.messages().last().ack, TestFrames::ackKey(4));
}

void tst_SendQueue::dequeueOnEmptyQueue()
{
    SendQueue queue;
    // Taking from an empty queue is allowed and gives a message with empty fields; callers
    // recognise it by its empty data.
    const SendMesStr m = queue.dequeue();
    QVERIFY(m.type.isEmpty() && m.addr.isEmpty() && m.data.isEmpty() && m.ack.isEmpty());
    QCOMPARE(queue.size(), 0);
    // These go straight into the queue, without the handle. Two heartbeats put through the handle
    // would leave one; here the second arguments differ, so both stay and come out oldest first.
    queue.enqueue(TestFrames::message(Udp.type, Udp.addr, 1, hex("FA"), 500), QByteArray("k"));
    queue.enqueue(TestFrames::message(Udp.type, Udp.addr, 2, hex("FA"), 500), QByteArray());
    QCOMPARE(queue.dequeue().ack, TestFrames::ackKey(1));
    QCOMPARE(queue.dequeue().ack, TestFrames::ackKey(2));
    QVERIFY(queue.dequeue().data.isEmpty());
}

// What the device has still to take: the frame taken last until the next
// one is taken or the queue is emptied, then the waiting ones.
void tst_SendQueue::pendingStartsWithTheFrameInFlight()
{
    Fixture f;
    auto pendingBodies = [&f] {
        QList<QByteArray> out;
        for (const SendMesStr &m : f.queue.pending())
            out.append(frameBody(m.data));
        return out;
    };
    QVERIFY(f.queue.pending().isEmpty());
    f.put(Udp, hex("01000010"));
    f.put(Udp, hex("FFF200"));
    f.put(Udp, hex("01000120"));
    QCOMPARE(pendingBodies(), (QList<QByteArray>{hex("01000010"), hex("FFF200"), hex("01000120")}));
    f.queue.dequeue();
    // Taking 10 puts it in flight but the device may not have it yet, so the pending list is the
    // same as before.
    QCOMPARE(pendingBodies(), (QList<QByteArray>{hex("01000010"), hex("FFF200"), hex("01000120")}));
    f.queue.dequeue();
    // Taking the next frame means the first is done, so 10 leaves the list and the request becomes
    // the frame in flight.
    QCOMPARE(pendingBodies(), (QList<QByteArray>{hex("FFF200"), hex("01000120")}));
    // A newer value of the waiting gain takes its place; the frame in flight stays first.
    f.put(Udp, hex("01000130"));
    QCOMPARE(pendingBodies(), (QList<QByteArray>{hex("FFF200"), hex("01000130")}));
    f.queue.dequeue();
    // Gain 30 for index 1 was in flight. This dequeue finds nothing to take, and that ends the
    // flight too, so pending() is empty afterwards.
    QCOMPARE(f.queue.dequeue().data, QByteArray());
    QVERIFY(f.queue.pending().isEmpty());

    f.put(Udp, hex("01000010"));
    f.put(Udp, hex("01000120"));
    f.queue.dequeue();
    // One frame is in flight and one is waiting; clear() has to forget both.
    f.queue.clear();
    QVERIFY(f.queue.pending().isEmpty());
}

// The device takes after a message it sent what was pending when the
// message arrived, acknowledged since or not, and what was queued since.
void tst_SendQueue::pendingAfterAMessage()
{
    Fixture f;
    auto bodiesAfter = [&f](const char *message) {
        QList<QByteArray> out;
        for (const SendMesStr &m : f.queue.pendingAfter(QByteArray(message)))
            out.append(frameBody(m.data));
        return out;
    };
    f.put(Udp, hex("01000010"));
    f.put(Udp, hex("FFF200"));
    f.put(Udp, hex("01000120"));
    f.queue.dequeue();
    // At this moment 10 is in flight and two frames wait, so those three are what the receipt has
    // to remember.
    f.queue.noteReceipt("state 1");
    // All three are acknowledged before the state is looked at; one more comes.
    for (int i = 0; i < 4; ++i)
        f.queue.dequeue();
    // The four dequeues took the two waiting frames and then found the queue empty twice, so this
    // is the one frame pending now. The other three can come from the receipt alone.
    f.put(Udp, hex("01000230"));
    QCOMPARE(bodiesAfter("state 1"),
             (QList<QByteArray>{hex("01000010"), hex("FFF200"), hex("01000120"), hex("01000230")}));
    // Looked at once; unknown messages get what is pending now.
    QCOMPARE(bodiesAfter("state 1"), (QList<QByteArray>{hex("01000230")}));

    // Nothing in flight at the receipt: only what is taken after it.
    f.queue.dequeue();
    // The dequeue before took the last frame; this one finds nothing and leaves none in flight.
    f.queue.dequeue();
    f.queue.noteReceipt("state 2");
    f.put(Udp, hex("02000101"));
    f.queue.dequeue();
    // Ends the flight of the frame just taken. pending() would now be empty, but the frame was
    // taken after the receipt and still counts.
    f.queue.dequeue();
    QCOMPARE(bodiesAfter("state 2"), (QList<QByteArray>{hex("02000101")}));

    // Emptied by a give-up: what was dropped never reaches the device.
    f.put(Udp, hex("01000040"));
    f.queue.dequeue();
    f.queue.noteReceipt("state 3");
    // Gain 40 was in flight at the receipt, so it would be in the answer if clear() left receipts
    // alone.
    f.queue.clear();
    QVERIFY(bodiesAfter("state 3").isEmpty());

    // A receipt the core never looked at goes with the give-up: the same
    // bytes arriving again get only what was taken after them.
    f.queue.noteReceipt("state 4");
    f.queue.clear();
    f.put(Udp, hex("01000050"));
    f.queue.dequeue();
    f.queue.dequeue();
    // Gain 50 was taken and finished before this second receipt. It would show up below if the
    // first receipt of the same bytes had survived clear().
    f.queue.noteReceipt("state 4");
    QVERIFY(bodiesAfter("state 4").isEmpty());
}

// Another line fell silent while the device's frames waited: they stay, in
// their order, and what the device took before still counts as taken.
void tst_SendQueue::clearAllButOneLine()
{
    Fixture f;
    const SendType other{Udp.type, QStringLiteral("192.168.1.9")};
    f.put(Udp, hex("01000010"));
    f.queue.dequeue();
    // The receipt remembers 10, the frame in flight. The frames for three lines that follow are
    // mixed on purpose, to show that clearing keeps the order of those that stay.
    f.queue.noteReceipt("state");
    f.put(other, hex("FFF7"));
    f.put(Udp, hex("FFF200"));
    f.put(Serial, hex("FFF7"));
    f.put(Udp, hex("01000120"));
    QCOMPARE(f.queue.dequeue().addr, other.addr);   // in flight when it timed out
    // Drops the waiting serial frame and the one in flight to the other address, and keeps the
    // receipt, which clear() would have thrown away.
    f.queue.clearAllBut(Udp);
    QCOMPARE(f.bodies(), (QList<QByteArray>{hex("FFF200"), hex("01000120")}));
    // Two and not three: the frame in flight to the silent line no longer counts as pending.
    QCOMPARE(f.queue.pending().size(), 2);
    QList<QByteArray> after;
    for (const SendMesStr &m : f.queue.pendingAfter("state"))
        after.append(frameBody(m.data));
    // 10 was finished before the clearing and comes from the receipt; the other two are still
    // waiting. Neither FFF7 appears, though both were queued after the receipt.
    QCOMPARE(after, (QList<QByteArray>{hex("01000010"), hex("FFF200"), hex("01000120")}));
}

// Runs the tests with an event loop but no GUI. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SendQueue)
#include "tst_sendqueue.moc"
