#include "commtesthelpers.h"
#include "communicationexecute.h"
#include "communicationserialport.h"
#include "deviceemulator.h"
#include "loggedlines.h"
#include "openfiles.h"
#include "sendqueue.h"

#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The serial transport and the worker over a null-modem pair of pseudo
// terminals made by socat: the console opens end A, the test plays the
// device on end B. And against the emulator's pseudo-terminal, which can go
// away as a pulled adapter does.
namespace {

const QString Serial = QStringLiteral("SERIAL_PORT");

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Asks the worker to open `port` and waits for its answer: "INIT_DONE" or
// "INIT_ERROR" for that port, empty when none came within 3 s. `statuses`
// spies on the worker's sigDeviceStatus.
QString openThroughWorker(CommunicationExecute &worker, QSignalSpy &statuses, const QString &port)
{
    const int before = statuses.count();
    QMetaObject::invokeMethod(&worker, "onDeviceInit", Qt::QueuedConnection, Q_ARG(QString, port), Q_ARG(int, 115200));
    const auto answered = [&] {
        return statuses.count() > before && statuses.last().at(1).toString().startsWith(QLatin1String("INIT_"));
    };
    if (!QTest::qWaitFor(answered, 3000) || statuses.last().at(0).value<SendType>() != SendType{Serial, port})
        return QString();
    return statuses.last().at(1).toString();
}

// The device goes away between the port's open and its line settings, as an
// adapter pulled at that instant.
class PulledWhileOpening : public CommunicationSerialPort
{
public:
    explicit PulledWhileOpening(DeviceEmulator &device) : device(device) {}

protected:
    void setUpLine(int baud) override
    {
        device.closePty();
        CommunicationSerialPort::setUpLine(baud);
    }

private:
    DeviceEmulator &device;
};

} // namespace

class tst_CommunicationSerialPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openReportsStatus_data();
    void openReportsStatus();
    void reopenAndClose();
    void roundTrip();
    void frameKeepsToItsPort_data();
    void frameKeepsToItsPort();
    void deviceGoesAway_data();
    void deviceGoesAway();
    void quietOpenAndClose();
    void deviceGoesWhileOpening();

private:
    bool openDevice(QSerialPort &device);
    QByteArray readFromDevice(QSerialPort &device, int bytes, int waitMs = 3000);

    QTemporaryDir dir;
    QProcess socat;
    QString endA;
    QString endB;
};

void tst_CommunicationSerialPort::initTestCase()
{
    registerSharedTypes();
    QVERIFY(dir.isValid());
    endA = dir.filePath(QStringLiteral("A"));
    endB = dir.filePath(QStringLiteral("B"));
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("-d"), QStringLiteral("-d"),
                 QStringLiteral("pty,raw,echo=0,link=%1").arg(endA),
                 QStringLiteral("pty,raw,echo=0,link=%1").arg(endB)});
    QVERIFY2(socat.waitForStarted(5000), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(endA) && QFile::exists(endB), 5000);
}

void tst_CommunicationSerialPort::cleanupTestCase()
{
    if (socat.state() == QProcess::NotRunning)
        return;
    socat.terminate();
    if (!socat.waitForFinished(3000)) {
        socat.kill();
        socat.waitForFinished(3000);
    }
}

bool tst_CommunicationSerialPort::openDevice(QSerialPort &device)
{
    device.setPortName(endB);
    return device.open(QIODevice::ReadWrite);
}

QByteArray tst_CommunicationSerialPort::readFromDevice(QSerialPort &device, int bytes, int waitMs)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < bytes && clock.elapsed() < waitMs) {
        if (device.bytesAvailable() == 0)
            device.waitForReadyRead(100);
        got += device.read(bytes - got.size());
    }
    return got;
}

void tst_CommunicationSerialPort::openReportsStatus_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("status");
    QTest::newRow("pty end") << true << "INIT_DONE";
    QTest::newRow("no such port") << false << "INIT_ERROR";
}

void tst_CommunicationSerialPort::openReportsStatus()
{
    QFETCH(bool, existing);
    QFETCH(QString, status);
    const QString port = existing ? endA : dir.filePath(QStringLiteral("missing"));
    SendQueue queue;
    CommunicationExecute worker(queue);
    QSignalSpy statuses(&worker, &CommunicationExecute::sigDeviceStatus);
    QCOMPARE(openThroughWorker(worker, statuses, port), status);
}

void tst_CommunicationSerialPort::reopenAndClose()
{
    CommunicationSerialPort transport;
    QVERIFY(transport.open(endA, 115200));
    QCOMPARE(transport.portName, endA);
    QVERIFY(transport.open(endB, 115200));
    QCOMPARE(transport.portName, endB);
    QVERIFY(transport.isOpen());
    // End A was let go: the device side can take it.
    QSerialPort other(endA);
    QVERIFY(other.open(QIODevice::ReadWrite));
    other.close();

    const QString missing = dir.filePath(QStringLiteral("missing"));
    QVERIFY(!transport.open(missing, 115200));
    QCOMPARE(transport.portName, missing);
    QVERIFY(!transport.isOpen());
    QSerialPort again(endB);
    QVERIFY(again.open(QIODevice::ReadWrite));
    again.close();
    transport.close();
    transport.close();
    QVERIFY(!transport.isOpen());
}

void tst_CommunicationSerialPort::roundTrip()
{
    QSerialPort device;
    QVERIFY(openDevice(device));
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    QSignalSpy statuses(&worker, &CommunicationExecute::sigDeviceStatus);
    QSignalSpy messages(&worker, &CommunicationExecute::sigReadyRead);
    QCOMPARE(openThroughWorker(worker, statuses, endA), QStringLiteral("INIT_DONE"));

    const SendMesStr first = TestFrames::message(Serial, endA, 1, hex("FFF7"), 2000);
    const SendMesStr second = TestFrames::message(Serial, endA, 2, hex("F07F"), 2000);
    queue.enqueue(first, QByteArray());
    queue.enqueue(second, QByteArray());
    QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    QCOMPARE(readFromDevice(device, first.data.size()), first.data);
    // The device answers with its identity behind the reply: the reply
    // releases the second frame, then the identity is acknowledged.
    device.write(TestFrames::reply(1) + TestFrames::command(9, hex("F7D448")));
    QCOMPARE(readFromDevice(device, second.data.size() + 6), second.data + TestFrames::reply(9));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 2000);
    QCOMPARE(messages.first().at(0).value<SendType>(), (SendType{Serial, endA}));
    QCOMPARE(messages.first().at(1).toByteArray(), hex("F7D448"));

    // After Close the line is shut: nothing more reaches the device.
    device.write(TestFrames::reply(2));
    QMetaObject::invokeMethod(&worker, "Close", Qt::QueuedConnection);
    queue.enqueue(TestFrames::message(Serial, endA, 3, hex("FA"), 100), QByteArray());
    QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    QCOMPARE(readFromDevice(device, 1, 400), QByteArray());
}

void tst_CommunicationSerialPort::frameKeepsToItsPort_data()
{
    // The port open while the frame for the other port is taken, and when.
    QTest::addColumn<bool>("otherOpenFirst");
    QTest::addColumn<bool>("lineOpenFirst");
    QTest::newRow("no port open") << false << false;
    // Its port closed while it was resent: the port opened next has another device.
    QTest::newRow("its port replaced while it waits") << true << false;
    QTest::newRow("another port open") << false << true;
}

// A frame for a port that is not the one open is never written to the line;
// it is dropped without a timeout, and the next frame goes at once.
void tst_CommunicationSerialPort::frameKeepsToItsPort()
{
    QFETCH(bool, otherOpenFirst);
    QFETCH(bool, lineOpenFirst);
    DeviceEmulator other;
    const QString otherPort = other.startPty();
    QVERIFY(!otherPort.isEmpty());
    other.setSilent(true);
    QSerialPort device;
    QVERIFY(openDevice(device));
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    QSignalSpy statuses(&worker, &CommunicationExecute::sigDeviceStatus);
    QSignalSpy timeouts(&worker, &CommunicationExecute::sigWriteTimeout);
    if (otherOpenFirst)
        QCOMPARE(openThroughWorker(worker, statuses, otherPort), QStringLiteral("INIT_DONE"));
    if (lineOpenFirst)
        QCOMPARE(openThroughWorker(worker, statuses, endA), QStringLiteral("INIT_DONE"));

    // Five transmissions of the stray frame would take 5 s.
    const SendMesStr stray = TestFrames::message(Serial, otherPort, 1, hex("FFF7"), 1000);
    const SendMesStr next = TestFrames::message(Serial, endA, 2, hex("FFF7"), 1000);
    queue.enqueue(stray, QByteArray());
    QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    if (otherOpenFirst)
        QTRY_COMPARE_WITH_TIMEOUT(other.framesReceived(), 1, 3000);
    QElapsedTimer clock;
    clock.start();
    if (!lineOpenFirst)
        QCOMPARE(openThroughWorker(worker, statuses, endA), QStringLiteral("INIT_DONE"));
    queue.enqueue(next, QByteArray());
    QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
    QCOMPARE(readFromDevice(device, next.data.size()), next.data);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    device.write(TestFrames::reply(2));
    QTRY_VERIFY_WITH_TIMEOUT(queue.pending().isEmpty(), 2000);
    QCOMPARE(readFromDevice(device, 1, 300), QByteArray());
    QCOMPARE(timeouts.count(), 0);
}

void tst_CommunicationSerialPort::deviceGoesAway_data()
{
    QTest::addColumn<bool>("framePending");
    QTest::newRow("nothing pending") << false;
    QTest::newRow("a frame pending") << true;
}

// The line hangs up: the port is closed and the loss reported once, at once,
// without a loop of errors; a frame on its way there is dropped, not resent
// until it times out.
void tst_CommunicationSerialPort::deviceGoesAway()
{
    QFETCH(bool, framePending);
    DeviceEmulator device;
    const QString line = device.startPty();
    QVERIFY(!line.isEmpty());
    // The device takes frames and says nothing: a frame stays pending.
    device.setSilent(true);
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    QSignalSpy statuses(&worker, &CommunicationExecute::sigDeviceStatus);
    QSignalSpy timeouts(&worker, &CommunicationExecute::sigWriteTimeout);
    QCOMPARE(openThroughWorker(worker, statuses, line), QStringLiteral("INIT_DONE"));
    // The open was the only status: nothing else before the line goes.
    QCOMPARE(statuses.count(), 1);
    statuses.clear();
    if (framePending) {
        queue.enqueue(TestFrames::message(Serial, line, 1, hex("FFF7"), 100), QByteArray());
        QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(device.framesReceived() >= 1, 3000);
    }

    LoggedLines logged;
    QElapsedTimer clock;
    clock.start();
    device.closePty();
    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(), 1, 3000);
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(statuses.first().at(0).value<SendType>(), (SendType{Serial, line}));
    QCOMPARE(statuses.first().at(1).toString(), QStringLiteral("LINK_LOST"));
    QCOMPARE(timesOpen(line), 0);
    // Longer than the pending frame's five transmissions.
    QTest::qWait(700);
    QCOMPARE(statuses.count(), 1);
    QCOMPARE(timeouts.count(), 0);
    QVERIFY(queue.pending().isEmpty());
    QVERIFY2(logged.lines().size() <= 2, qPrintable(logged.lines().join(QLatin1Char('\n'))));
}

// Nothing went wrong: the open's own "no error" and the close of a port that
// never opened reach neither the log nor the worker.
void tst_CommunicationSerialPort::quietOpenAndClose()
{
    CommunicationSerialPort transport;
    QSignalSpy errors(&transport, &KTCommunicationBase::sigCommunicationError);
    LoggedLines logged;
    QVERIFY(transport.open(endA, 115200));
    transport.close();
    QVERIFY(logged.lines().isEmpty());
    QVERIFY(errors.isEmpty());

    QVERIFY(!transport.open(dir.filePath(QStringLiteral("missing")), 115200));
    errors.clear();
    const int before = logged.lines().size();
    transport.close();
    QCOMPARE(logged.lines().size(), before);
    QVERIFY(errors.isEmpty());
}

// An open whose device went on the way failed: no loss of a line that was
// never open follows it, and the port is closed.
void tst_CommunicationSerialPort::deviceGoesWhileOpening()
{
    DeviceEmulator device;
    const QString line = device.startPty();
    QVERIFY(!line.isEmpty());
    PulledWhileOpening transport(device);
    QSignalSpy lost(&transport, &KTCommunicationBase::sigLinkLost);
    QSignalSpy errors(&transport, &KTCommunicationBase::sigCommunicationError);
    LoggedLines logged;
    QVERIFY(!transport.open(line, 115200));
    QVERIFY(!transport.isOpen());
    QCOMPARE(timesOpen(line), 0);
    QTest::qWait(100);
    QCOMPARE(lost.count(), 0);
    QCOMPARE(errors.count(), 0);
    QVERIFY2(logged.lines().size() <= 1, qPrintable(logged.lines().join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_CommunicationSerialPort)
#include "tst_communicationserialport.moc"
