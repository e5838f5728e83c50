/*
 * Drives a CommunicationSocket over loopback addresses and checks both sides: the bytes a TestPeer
 * collects, and the signals the transport emits. Each test builds its own peers and transport, so
 * no test depends on what another left behind. The peer is bound before the transport writes, and
 * arrivals need the event loop, hence the QTRY and qWait calls before received data is compared.
 */
#include "commtesthelpers.h"
#include "communicationsocket.h"
#include "loopback.h"

#include <QSignalSpy>
#include <QTest>

// The UDP transport against a stand-in device and a stranger.
namespace {

const QString DeviceAddr = Loopback::SocketDevice;
const QString StrangerAddr = Loopback::SocketStranger;

} // namespace

class tst_CommunicationSocket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void datagramsOfAtMost1000Bytes_data();
    void datagramsOfAtMost1000Bytes();
    void emptyAddressIsReported();
    void eachDatagramWithItsOwnSender();
    void closeTwice();
};

void tst_CommunicationSocket::initTestCase()
{
    registerSharedTypes();
}

void tst_CommunicationSocket::datagramsOfAtMost1000Bytes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("datagrams");
    // The sizes sit on both sides of the limit: exactly 1000 bytes must give one datagram with no
    // empty one behind it, while 1001 spills a single byte into a second.
    QTest::newRow("2500 bytes") << 2500 << QList<int>{1000, 1000, 500};
    QTest::newRow("1000 bytes") << 1000 << QList<int>{1000};
    QTest::newRow("1001 bytes") << 1001 << QList<int>{1000, 1};
    QTest::newRow("7 bytes") << 7 << QList<int>{7};
}

void tst_CommunicationSocket::datagramsOfAtMost1000Bytes()
{
    QFETCH(int, size);
    QFETCH(QList<int>, datagrams);
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    CommunicationSocket transport;
    QVERIFY(transport.init());
    QByteArray data(size, Qt::Uninitialized);
    // The pattern repeats every 256 bytes, and 1000 is no multiple of that: the second datagram
    // starts with 7000 mod 256 = 88, not 0. Two full datagrams swapped in order would have the
    // right sizes but fail the comparison of the joined bytes.
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7);
    transport.write(SendType{ConnectionKind::Udp, DeviceAddr}, data);
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), datagrams.size(), 2000);
    QList<int> sizes;
    QByteArray joined;
    for (const QByteArray &d : qAsConst(device.received)) {
        sizes.append(d.size());
        joined += d;
    }
    QCOMPARE(sizes, datagrams);
    QCOMPARE(joined, data);
}

void tst_CommunicationSocket::emptyAddressIsReported()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    CommunicationSocket transport;
    transport.init();
    QSignalSpy errors(&transport, &KTCommunicationBase::sigCommunicationError);
    transport.write(SendType{ConnectionKind::Udp, QString()}, TestFrames::command(1, QByteArray("\xFA", 1)));
    // Checked with no wait in between, so the error has to be emitted inside write() itself, not
    // later from the event loop.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).value<SendType>(), (SendType{ConnectionKind::Udp, QString()}));
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("UDPSocket_Communication_Error:target_ip_Addr_is_null!"));
    QTest::qWait(50);
    QCOMPARE(device.received.size(), 0);
}

void tst_CommunicationSocket::eachDatagramWithItsOwnSender()
{
    TestPeer device(DeviceAddr);
    TestPeer stranger(StrangerAddr, 0);
    QVERIFY(device.bound && stranger.bound);
    device.acknowledge = false;
    CommunicationSocket transport;
    transport.init();
    QSignalSpy batches(&transport, &KTCommunicationBase::sigReadyRead);
    // Written as "127.0.0.02": the same device.
    transport.write(SendType{ConnectionKind::Udp, QStringLiteral("127.0.0.02")}, QByteArray("hello"));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 1, 2000);

    // The stranger aims at the very socket the device heard from, so its datagram does reach the
    // console. This must come after "hello" has arrived.
    stranger.console = device.console;
    stranger.consolePort = device.consolePort;
    device.sendToConsole("one");
    stranger.sendToConsole("stranger");
    device.sendToConsole("two");
    QTRY_COMPARE_WITH_TIMEOUT(batches.count(), 2, 2000);
    // The wait above ends as soon as two batches are in; this pause gives a wrongly accepted third
    // one time to show up.
    QTest::qWait(50);
    QCOMPARE(batches.count(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(batches.at(i).at(0).value<SendType>(), (SendType{ConnectionKind::Udp, DeviceAddr}));
    QCOMPARE(batches.at(0).at(1).toByteArray(), QByteArray("one"));
    QCOMPARE(batches.at(1).at(1).toByteArray(), QByteArray("two"));
    QCOMPARE(transport.lastPeer, DeviceAddr);
}

void tst_CommunicationSocket::closeTwice()
{
    TestPeer device(DeviceAddr);
    QVERIFY(device.bound);
    CommunicationSocket transport;
    transport.init();
    transport.write(SendType{ConnectionKind::Udp, DeviceAddr}, QByteArray("x"));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 1, 2000);
    transport.close();
    transport.close();
    // Without a socket nothing goes out and nothing is reported.
    QSignalSpy errors(&transport, &KTCommunicationBase::sigCommunicationError);
    transport.write(SendType{ConnectionKind::Udp, DeviceAddr}, QByteArray("y"));
    QTest::qWait(50);
    // Still the "x" from before the close; "y" was not sent.
    QCOMPARE(device.received.size(), 1);
    QCOMPARE(errors.count(), 0);
}

QTEST_GUILESS_MAIN(tst_CommunicationSocket)
#include "tst_communicationsocket.moc"
