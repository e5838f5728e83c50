#include "commtesthelpers.h"
#include "framebody.h"
#include "communicationexecute.h"
#include "loopback.h"
#include "phsenddatahandle.h"
#include "sendqueue.h"

#include <QSignalSpy>
#include <QTest>

// The worker against two stand-in devices; a stranger was never sent to.
namespace {

const QString Udp = QStringLiteral("UDPSOCKET_PORT");
const QString Serial = QStringLiteral("SERIAL_PORT");
const QString DeviceAddr = Loopback::WorkerDevice;
const QString OtherDeviceAddr = Loopback::WorkerOtherDevice;
const QString StrangerAddr = Loopback::WorkerStranger;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The fixture's clock: it moves only when a test moves it.
std::atomic<qint64> testNow{0};
qint64 testClock() { return testNow.load(); }

struct Worker
{
    SendQueue queue;
    CommunicationExecute worker{queue};

    Worker()
    {
        worker.parser = AllData::parseFrame;
        worker.clock = &testClock;
    }

    void send(const SendMesStr &msg)
    {
        queue.enqueue(msg, QByteArray());
        QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    }
    // Sends and waits until the device has one more datagram.
    bool sendAndSee(TestPeer &device, const SendMesStr &msg)
    {
        const int before = device.received.size();
        send(msg);
        return QTest::qWaitFor([&] { return device.received.size() > before; }, 2000);
    }
    void feed(const SendType &from, const QByteArray &bytes)
    {
        QMetaObject::invokeMethod(&worker, "onReadData", Qt::QueuedConnection,
                                  Q_ARG(SendType, from), Q_ARG(QByteArray, bytes));
    }
    // Moves the clock once the worker has taken everything fed before.
    void advance(qint64 ms)
    {
        QMetaObject::invokeMethod(&worker, [ms] { testNow += ms; }, Qt::QueuedConnection);
    }
};

// A silent device, and frame `seq` (a full-state request) in flight to it
// with frame seq + 1 queued behind it.
struct FrameInFlight
{
    TestPeer device{DeviceAddr};
    Worker w;
    SendMesStr waiting;
    SendMesStr next;

    FrameInFlight(quint8 seq, int waitMs, int nextWaitMs)
        : waiting(TestFrames::message(Udp, DeviceAddr, seq, hex("FFF200"), waitMs))
        , next(TestFrames::message(Udp, DeviceAddr, quint8(seq + 1), hex("FA"), nextWaitMs))
    {
        device.acknowledge = false;
    }
    bool start()
    {
        if (!device.bound || !w.sendAndSee(device, waiting))
            return false;
        w.queue.enqueue(next, QByteArray());
        return true;
    }
};

} // namespace

class tst_CommunicationExecute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void timeoutAfterFiveTransmissions();
    void acknowledgedAfterThirdTransmission();
    void queuedFramesGoOutOneByOne();
    void deviceFramesAcknowledgedAtOnce_data();
    void deviceFramesAcknowledgedAtOnce();
    void frameInTwoDatagrams();
    void deviceBytesWhileAFrameIsInFlight_data();
    void deviceBytesWhileAFrameIsInFlight();
    void cutOffOnTheWorkersOwnClock();
    void strangerIsIgnored();
    void replyFromAnotherConnectionDoesNotComplete();
    void connectionsBufferedApart();
    void closeDuringWait();
    void unsendableMessageIsDropped();
    void silenceOfAnotherLine_data();
    void silenceOfAnotherLine();
};

void tst_CommunicationExecute::initTestCase()
{
    registerSharedTypes();
}

void tst_CommunicationExecute::timeoutAfterFiveTransmissions()
{
    // The whole road with the queue's own wait of 500 ms.
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    device.acknowledge = false;
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    PHSendDatahandle handle(queue);
    QObject::connect(&handle, &PHSendDatahandle::sigUpdateWrite, &worker, &CommunicationExecute::onUpdateWrite);
    QSignalSpy timeouts(&worker, &CommunicationExecute::sigWriteTimeout);
    // Taken on the worker's thread, where the timeout happens.
    std::atomic<qint64> timeoutAt{-1};
    connect(&worker, &CommunicationExecute::sigWriteTimeout, &worker,
            [&] { timeoutAt = device.clock.elapsed(); }, Qt::DirectConnection);

    const SendPack first{TestFrames::command(1, hex("FFF7")), TestFrames::ackKey(1)};
    const qint64 queuedAt = device.clock.elapsed();
    QMetaObject::invokeMethod(&handle, "onDisposeData", Qt::QueuedConnection,
                              Q_ARG(SendType, (SendType{Udp, DeviceAddr})), Q_ARG(SendPack, first));
    // Not a count of exactly one: a loaded machine may look only after the
    // first resend.
    QTRY_VERIFY_WITH_TIMEOUT(!device.received.isEmpty(), 2000);
    for (quint8 seq : {2, 3}) {
        QMetaObject::invokeMethod(&handle, "onDisposeData", Qt::QueuedConnection,
                                  Q_ARG(SendType, (SendType{Udp, DeviceAddr})),
                                  Q_ARG(SendPack, (SendPack{TestFrames::command(seq, hex("010000") + char(seq)), TestFrames::ackKey(seq)})));
    }
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 6000);

    QCOMPARE(device.received.size(), 5);
    QCOMPARE(device.countOf(first.data), 5);
    // Never early: the first transmission comes after it was queued, and
    // arrivals only come later than transmissions. Late only by what a
    // loaded machine adds.
    for (int i = 1; i < 5; ++i) {
        const QByteArray which = "transmission " + QByteArray::number(i + 1);
        QVERIFY2(device.receivedAt[i] - queuedAt >= 500 * i, which + " came early");
        QVERIFY2(device.receivedAt[i] - device.receivedAt[i - 1] < 500 + 300, which + " came late");
    }
    QVERIFY2(timeoutAt - queuedAt >= 2500, "reported before the wait after the fifth transmission ended");
    QVERIFY2(timeoutAt - device.receivedAt[4] < 500 + 300, "reported late");
    const SendMesStr reported = timeouts.first().first().value<SendMesStr>();
    QCOMPARE(reported.data, first.data);
    QCOMPARE(reported.addr, DeviceAddr);
    QCOMPARE(reported.timeoutMs, 500);
    QCOMPARE(queue.size(), 0);
    QTest::qWait(200);
    QCOMPARE(device.received.size(), 5);
}

void tst_CommunicationExecute::acknowledgedAfterThirdTransmission()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    device.silentFor = 2;
    Worker w;
    QSignalSpy timeouts(&w.worker, &CommunicationExecute::sigWriteTimeout);
    const SendMesStr first = TestFrames::message(Udp, DeviceAddr, 10, hex("01000010"), 400);
    const SendMesStr second = TestFrames::message(Udp, DeviceAddr, 11, hex("01000110"), 400);
    w.send(first);
    w.send(second);
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 4, 4000);
    QCOMPARE(device.received, (QList<QByteArray>{first.data, first.data, first.data, second.data}));
    QVERIFY2(device.receivedAt[3] - device.receivedAt[2] < 200, "next frame waited for a timer");
    QTest::qWait(500);
    QCOMPARE(device.received.size(), 4);
    QCOMPARE(timeouts.count(), 0);
}

void tst_CommunicationExecute::queuedFramesGoOutOneByOne()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    Worker w;
    QList<QByteArray> frames;
    for (quint8 seq = 20; seq < 26; ++seq) {
        const SendMesStr m = TestFrames::message(Udp, DeviceAddr, seq, hex("0101") + char(seq - 20) + char(seq), 2000);
        frames.append(m.data);
        w.queue.enqueue(m, QByteArray());
    }
    QMetaObject::invokeMethod(&w.worker, "onUpdateWrite", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), frames.size(), 3000);
    QCOMPARE(device.received, frames);
    QCOMPARE(w.queue.size(), 0);
}

void tst_CommunicationExecute::deviceFramesAcknowledgedAtOnce_data()
{
    QTest::addColumn<quint8>("seq");
    QTest::addColumn<bool>("answered");
    QTest::newRow("sequence 7") << quint8(7) << true;
    QTest::newRow("sequence 0 is not answered") << quint8(0) << false;
}

void tst_CommunicationExecute::deviceFramesAcknowledgedAtOnce()
{
    // Also while a frame of the console's own waits for its reply.
    QFETCH(quint8, seq);
    QFETCH(bool, answered);
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    device.acknowledge = false;
    Worker w;
    QSignalSpy messages(&w.worker, &CommunicationExecute::sigReadyRead);
    const SendMesStr waiting = TestFrames::message(Udp, DeviceAddr, 30, hex("FFF200"), 3000);
    QVERIFY(w.sendAndSee(device, waiting));

    device.sendToConsole(TestFrames::command(seq, hex("F1007F")));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 2000);
    QCOMPARE(messages.first().at(0).value<SendType>(), (SendType{Udp, DeviceAddr}));
    QCOMPARE(messages.first().at(1).toByteArray(), hex("F1007F"));
    if (answered) {
        QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 2, 1000);
        QCOMPARE(device.received.last(), TestFrames::reply(seq));
    } else {
        QTest::qWait(150);
        QCOMPARE(device.received.size(), 1);
    }
    QCOMPARE(device.countOf(waiting.data), 1);
}

void tst_CommunicationExecute::frameInTwoDatagrams()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    Worker w;
    QSignalSpy messages(&w.worker, &CommunicationExecute::sigReadyRead);
    QVERIFY(w.sendAndSee(device, TestFrames::message(Udp, DeviceAddr, 40, hex("FA"), 1000)));

    const QByteArray frame = TestFrames::command(9, hex("F2F5") + QByteArray(52, '\x21'));
    device.sendToConsole(frame.left(20));
    QTest::qWait(100);
    QCOMPARE(messages.count(), 0);
    device.sendToConsole(frame.mid(20));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 2000);
    QCOMPARE(messages.first().at(1).toByteArray(), frameBody(frame));
    QTRY_COMPARE_WITH_TIMEOUT(device.countOf(TestFrames::reply(9)), 1, 1000);
    QTest::qWait(50);
    QCOMPARE(messages.count(), 1);
}

void tst_CommunicationExecute::deviceBytesWhileAFrameIsInFlight_data()
{
    // The frame in flight carries sequence 90 (5A). Steps are bytes from the
    // device in hexadecimal, or "+ms" for the clock moving on.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("completes");

    // Sync words inside a whole frame are data.
    QByteArray state(1503, '\x11');
    state.replace(900, 6, hex("AD2156 07 0005"));
    const QByteArray reply = TestFrames::replyWithPayload(90, state);
    QTest::newRow("reply longer than a datagram with a device header inside")
        << QStringList { reply.left(1000).toHex(), reply.mid(1000).toHex() } << state << true;
    const QByteArray levels = hex("F5 FD32E2 5A 0000");
    QTest::newRow("level report holding the ack bytes of the frame in flight")
        << QStringList { TestFrames::command(9, levels).toHex() } << levels << false;

    // A device frame announcing 64 bytes of which 5 came holds the reply
    // behind it until its bytes have stopped for the cut-off time.
    const QString cut = QStringLiteral("AD2156070040 0102030405");
    const QString ack = QString::fromLatin1(TestFrames::reply(90).toHex());
    QTest::newRow("reply behind a cut frame, once the cut-off has passed")
        << QStringList { cut, ack, "+150" } << QByteArray() << true;
    QTest::newRow("reply after a pause behind a cut frame") << QStringList { cut, "+150", ack } << QByteArray() << true;
    QTest::newRow("reply behind a frame still within its cut-off")
        << QStringList { cut, ack, "+60" } << QByteArray() << false;
}

void tst_CommunicationExecute::deviceBytesWhileAFrameIsInFlight()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, message);
    QFETCH(bool, completes);
    // Waits long enough that the bytes are taken before the first resend,
    // also on a loaded machine.
    FrameInFlight f(90, 1000, 2000);
    QSignalSpy messages(&f.w.worker, &CommunicationExecute::sigReadyRead);
    QSignalSpy timeouts(&f.w.worker, &CommunicationExecute::sigWriteTimeout);
    QVERIFY(f.start());

    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('+')))
            f.w.advance(step.mid(1).toLongLong());
        else
            f.w.feed(SendType{Udp, DeviceAddr}, QByteArray::fromHex(step.toLatin1()));
    }
    if (completes) {
        QTRY_COMPARE_WITH_TIMEOUT(f.device.countOf(f.next.data), 1, 1000);
        QCOMPARE(f.device.countOf(f.waiting.data), 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(f.device.countOf(f.waiting.data), 2, 2000);
        QCOMPARE(f.device.countOf(f.next.data), 0);
    }
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(messages.first().at(1).toByteArray(), message);
    QCOMPARE(timeouts.count(), 0);
}

void tst_CommunicationExecute::cutOffOnTheWorkersOwnClock()
{
    // A device that acknowledges every frame at once, after it sent a frame
    // that stopped short: the acknowledgement is freed about 100 ms later,
    // long before a resend.
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    QSignalSpy timeouts(&worker, &CommunicationExecute::sigWriteTimeout);
    auto send = [&](const SendMesStr &m) {
        queue.enqueue(m, QByteArray());
        QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    };
    const SendMesStr first = TestFrames::message(Udp, DeviceAddr, 94, hex("FA"), 500);
    send(first);
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 1, 2000);
    QTest::qWait(50);

    device.sendToConsole(hex("AD2156 07 0040 0102030405"));
    const SendMesStr inFlight = TestFrames::message(Udp, DeviceAddr, 95, hex("FFF200"), 500);
    const SendMesStr next = TestFrames::message(Udp, DeviceAddr, 96, hex("FA"), 500);
    send(inFlight);
    queue.enqueue(next, QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(device.countOf(next.data), 1, 2000);
    QCOMPARE(device.countOf(inFlight.data), 1);
    const int sent = device.received.indexOf(inFlight.data);
    QVERIFY2(device.receivedAt.at(sent + 1) - device.receivedAt.at(sent) < 400, "waited for a resend");
    QCOMPARE(timeouts.count(), 0);
}

void tst_CommunicationExecute::strangerIsIgnored()
{
    TestPeer device(DeviceAddr);
    TestPeer stranger(StrangerAddr, 0);
    QVERIFY(device.bound && stranger.bound);
    device.acknowledge = false;
    Worker w;
    QSignalSpy messages(&w.worker, &CommunicationExecute::sigReadyRead);
    // Each transmission stands long enough to be seen, and the device's
    // reply below to come, before the next, also on a loaded machine.
    const SendMesStr waiting = TestFrames::message(Udp, DeviceAddr, 50, hex("FFF7"), 600);
    QVERIFY(w.sendAndSee(device, waiting));

    // The stranger knows the console's port and speaks for the device.
    stranger.console = device.console;
    stranger.consolePort = device.consolePort;
    stranger.sendToConsole(TestFrames::reply(50));
    stranger.sendToConsole(TestFrames::command(5, hex("F7D448")));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 2, 2000);
    QCOMPARE(device.received.last(), waiting.data);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(stranger.received.size(), 0);

    device.sendToConsole(TestFrames::reply(50));
    device.sendToConsole(TestFrames::command(6, hex("F7D448")));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 2000);
    QCOMPARE(messages.first().at(0).value<SendType>(), (SendType{Udp, DeviceAddr}));
    QTest::qWait(700);
    QCOMPARE(device.countOf(waiting.data), 2);
}

void tst_CommunicationExecute::replyFromAnotherConnectionDoesNotComplete()
{
    TestPeer device(DeviceAddr);
    TestPeer other(OtherDeviceAddr);
    QVERIFY(device.bound && other.bound);
    device.acknowledge = false;
    Worker w;
    QSignalSpy timeouts(&w.worker, &CommunicationExecute::sigWriteTimeout);
    // Both devices have been contacted; only the one a frame went to may complete it.
    QVERIFY(w.sendAndSee(other, TestFrames::message(Udp, OtherDeviceAddr, 60, hex("FFF7"), 1000)));
    const SendMesStr waiting = TestFrames::message(Udp, DeviceAddr, 61, hex("FFF7"), 120);
    QVERIFY(w.sendAndSee(device, waiting));

    other.sendToConsole(TestFrames::reply(61));
    w.feed(SendType{Serial, QStringLiteral("ttyS0")}, TestFrames::reply(61));
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 3000);
    QCOMPARE(device.countOf(waiting.data), 5);
}

void tst_CommunicationExecute::connectionsBufferedApart()
{
    Worker w;
    QSignalSpy messages(&w.worker, &CommunicationExecute::sigReadyRead);
    const SendType serial{Serial, QStringLiteral("ttyS0")};
    const SendType udp{Udp, DeviceAddr};
    const QByteArray fromSerial = TestFrames::command(0, hex("F5010203"));
    const QByteArray fromUdp = TestFrames::command(0, hex("FB0405"));
    w.feed(serial, fromSerial.left(5));
    w.feed(udp, fromSerial.mid(5));
    w.feed(udp, fromUdp.left(4));
    QTest::qWait(50);
    QCOMPARE(messages.count(), 0);
    w.feed(udp, fromUdp.mid(4));
    w.feed(serial, fromSerial.mid(5));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, 2000);
    // The udp buffer still starts with the serial frame's stray tail.
    QCOMPARE(messages.at(0).at(0).value<SendType>(), udp);
    QCOMPARE(messages.at(0).at(1).toByteArray(), hex("FB0405"));
    QCOMPARE(messages.at(1).at(0).value<SendType>(), serial);
    QCOMPARE(messages.at(1).at(1).toByteArray(), hex("F5010203"));
}

void tst_CommunicationExecute::closeDuringWait()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    device.acknowledge = false;
    Worker w;
    QSignalSpy timeouts(&w.worker, &CommunicationExecute::sigWriteTimeout);
    // The close has to come before the third transmission, also on a
    // loaded machine; the wait below outlasts that one.
    const SendMesStr waiting = TestFrames::message(Udp, DeviceAddr, 70, hex("FFF7"), 300);
    w.send(waiting);
    w.queue.enqueue(TestFrames::message(Udp, DeviceAddr, 71, hex("FA"), 100), QByteArray());
    QTRY_VERIFY_WITH_TIMEOUT(!device.received.isEmpty(), 2000);
    QMetaObject::invokeMethod(&w.worker, "Close", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(w.queue.size(), 0, 2000);
    QTest::qWait(700);
    QCOMPARE(timeouts.count(), 0);
    QVERIFY(device.countOf(waiting.data) <= 2);

    // A late reply finds nothing waiting; the next frame goes out at once.
    device.sendToConsole(TestFrames::reply(70));
    const int before = device.received.size();
    device.acknowledge = true;
    w.send(TestFrames::message(Udp, DeviceAddr, 72, hex("FA"), 1000));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), before + 1, 2000);
    QCOMPARE(device.received.last(), TestFrames::command(72, hex("FA")));
}

void tst_CommunicationExecute::unsendableMessageIsDropped()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    Worker w;
    QSignalSpy timeouts(&w.worker, &CommunicationExecute::sigWriteTimeout);
    w.send(TestFrames::message(Udp, DeviceAddr, 80, hex("FA"), 10));
    w.send(SendMesStr{QString(), DeviceAddr, TestFrames::command(81, hex("FA")), TestFrames::ackKey(81), 500});
    w.send(TestFrames::message(Udp, DeviceAddr, 82, hex("FA"), 500));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 1, 2000);
    QCOMPARE(device.received.first(), TestFrames::command(82, hex("FA")));
    QCOMPARE(timeouts.count(), 0);
}

void tst_CommunicationExecute::silenceOfAnotherLine_data()
{
    // Which line the device answered on, if any.
    QTest::addColumn<QString>("answeredOn");
    QTest::addColumn<bool>("frameGoesOut");
    QTest::newRow("no device yet") << QString() << false;
    QTest::newRow("the silent line") << OtherDeviceAddr << false;
    QTest::newRow("another line") << DeviceAddr << true;
}

// A request to a line that never answers times out with a frame for the
// device queued behind it: the queue goes with it, unless the device that
// answered is on another line; then its frame goes out at once.
void tst_CommunicationExecute::silenceOfAnotherLine()
{
    QFETCH(QString, answeredOn);
    QFETCH(bool, frameGoesOut);
    TestPeer device(DeviceAddr);
    TestPeer silent(OtherDeviceAddr);
    QVERIFY(device.bound && silent.bound);
    silent.acknowledge = false;
    {
        RecordsLock lock;
        AllData::deviceLink = answeredOn.isEmpty() ? SendType() : SendType{Udp, answeredOn};
    }
    Worker w;
    QSignalSpy timeouts(&w.worker, &CommunicationExecute::sigWriteTimeout);
    const SendMesStr request = TestFrames::message(Udp, OtherDeviceAddr, 100, hex("FFF7"), 60);
    const SendMesStr frame = TestFrames::message(Udp, DeviceAddr, 101, hex("FFF200"), 500);
    w.queue.enqueue(request, QByteArray());
    w.send(frame);
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(silent.countOf(request.data), 5, 1000);
    QCOMPARE(timeouts.first().first().value<SendMesStr>().addr, OtherDeviceAddr);
    if (frameGoesOut) {
        QTRY_COMPARE_WITH_TIMEOUT(device.received, QList<QByteArray>{frame.data}, 1000);
    } else {
        QTest::qWait(300);
        QVERIFY(device.received.isEmpty());
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.queue.pending().isEmpty(), 1000);
    QCOMPARE(timeouts.count(), 1);
    AllData::clearDeviceLink();
}

QTEST_GUILESS_MAIN(tst_CommunicationExecute)
#include "tst_communicationexecute.moc"
