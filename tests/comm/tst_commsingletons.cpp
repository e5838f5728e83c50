/*
 * Sends two command frames through the shared queue and worker and checks what reaches the device
 * and what comes back. A signal emitted here enters the queue object, the worker transmits over
 * UDP, and the device's reply returns as the worker's sigReadyRead. Types are registered first,
 * since the signals cross threads.
 */
#include "commtesthelpers.h"
#include "communicationexecute.h"
#include "loopback.h"
#include "phsenddatahandle.h"

#include <QSignalSpy>
#include <QTest>

// The process instances as the program wires them, against a stand-in device
// on its own loopback address that answers with a payload. They stop with the application.
class tst_CommSingletons : public QObject
{
    Q_OBJECT

signals:
    void sigDisposeData(SendType type, SendPack pack);

private slots:
    void initTestCase();
    void instancesAreShared();
    void roundTripThroughTheProcessQueue();
};

void tst_CommSingletons::initTestCase()
{
    registerSharedTypes();
}

void tst_CommSingletons::instancesAreShared()
{
    CommunicationExecute *worker = CommunicationExecute::getInstance();
    PHSendDatahandle *queue = PHSendDatahandle::getInstance();
    QVERIFY(worker && queue);
    QCOMPARE(CommunicationExecute::getInstance(), worker);
    QCOMPARE(PHSendDatahandle::getInstance(), queue);
    // Three distinct threads mean that neither queueing nor socket work runs on the test's own
    // thread.
    QVERIFY(worker->thread() != thread() && queue->thread() != thread() && worker->thread() != queue->thread());
}

void tst_CommSingletons::roundTripThroughTheProcessQueue()
{
    TestPeer device(Loopback::Singletons);
    QVERIFY(device.bound);
    // A bare reply completes a frame without raising sigReadyRead; the payload gives the spy
    // something to count.
    device.replyPayload = QByteArray::fromHex("F0");
    CommunicationExecute *worker = CommunicationExecute::getInstance();
    worker->parser = AllData::parseFrame;
    // The receiver lives on another thread, so each emit is queued and the slot runs there in emit
    // order.
    connect(this, &tst_CommSingletons::sigDisposeData, PHSendDatahandle::getInstance(), &PHSendDatahandle::onDisposeData);
    QSignalSpy messages(worker, &CommunicationExecute::sigReadyRead);

    const SendType to{ConnectionKind::Udp, Loopback::Singletons};
    const QByteArray identify = TestFrames::command(1, QByteArray::fromHex("FFF7"));
    const QByteArray fullState = TestFrames::command(2, QByteArray::fromHex("FFF200"));
    emit sigDisposeData(to, SendPack{identify, TestFrames::ackKey(1)});
    emit sigDisposeData(to, SendPack{fullState, TestFrames::ackKey(2)});
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, 3000);
    // Exact equality also rules out a resend, which would add a duplicate entry.
    QCOMPARE(device.received, (QList<QByteArray>{identify, fullState}));
    QCOMPARE(messages.first().at(0).value<SendType>(), to);
    QCOMPARE(messages.first().at(1).toByteArray(), QByteArray::fromHex("F0"));
}

QTEST_GUILESS_MAIN(tst_CommSingletons)
#include "tst_commsingletons.moc"
