/*
 * Gives a UdpPeers the destinations that were sent to, then senders one by one, and checks whose
 * datagrams it takes. An accepted answer to a broadcast changes what is accepted next, so the
 * order of the senders is part of each case. Every row starts from a new object made by
 * withLocalNet(). accept() and noteDestination() get parsed addresses, while answersFor() and
 * normalized() work on text.
 */
#include "udppeers.h"

#include <QSignalSpy>
#include <QTest>

// Each row: destinations the console sent to, then senders in arrival order
// with whether each is taken ("+") or dropped ("-").
class tst_UdpPeers : public QObject
{
    Q_OBJECT

private slots:
    void acceptance_data();
    void acceptance();
    void answersFor_data();
    void answersFor();
    void forgetBroadcastPeersLetsAnotherDeviceAnswer();
    void normalized_data();
    void normalized();
};

namespace {

UdpPeers withLocalNet()
{
    UdpPeers peers;
    peers.setLocalNets({{QHostAddress(QStringLiteral("192.168.1.255")), QHostAddress(QStringLiteral("192.168.1.20")), 24}});
    return peers;
}

} // namespace

void tst_UdpPeers::acceptance_data()
{
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<QStringList>("senders");

    QTest::newRow("contacted device") << QStringList{"192.168.1.5"} << QStringList{"+192.168.1.5", "+192.168.1.5"};
    QTest::newRow("stranger") << QStringList{"192.168.1.5"} << QStringList{"-192.168.1.6", "+192.168.1.5"};
    QTest::newRow("nothing sent yet") << QStringList{} << QStringList{"-192.168.1.5"};
    QTest::newRow("leading zero in the text") << QStringList{"192.168.1.05"} << QStringList{"+192.168.1.5"};
    // A socket that serves IPv6 and IPv4 together reports IPv4 senders in this form; it has to
    // match the plain address.
    QTest::newRow("IPv4-mapped sender") << QStringList{"192.168.1.5"} << QStringList{"+::ffff:192.168.1.5"};
    // The answer from .7 takes the broadcast's one place: .8 comes too late, and .7 stays
    // accepted.
    QTest::newRow("subnet broadcast: first answer wins")
        << QStringList{"192.168.1.255"} << QStringList{"+192.168.1.7", "-192.168.1.8", "+192.168.1.7"};
    QTest::newRow("subnet broadcast: sender outside the subnet")
        << QStringList{"192.168.1.255"} << QStringList{"-10.0.0.7", "+192.168.1.9"};
    QTest::newRow("limited broadcast: any first sender")
        << QStringList{"255.255.255.255"} << QStringList{"+10.0.0.7", "-192.168.1.8"};
    // The sender .5 is accepted for having been contacted itself and leaves the broadcast's place
    // free for .7; only .8 finds it taken.
    QTest::newRow("broadcast and a contacted device")
        << QStringList{"192.168.1.255", "192.168.1.5"} << QStringList{"+192.168.1.5", "+192.168.1.7", "-192.168.1.8"};
    // A host name is no address here, so noting it lets nobody in.
    QTest::newRow("unparsable destination") << QStringList{"device.local"} << QStringList{"-192.168.1.5"};
}

void tst_UdpPeers::acceptance()
{
    QFETCH(QStringList, destinations);
    QFETCH(QStringList, senders);
    UdpPeers peers = withLocalNet();
    for (const QString &d : destinations)
        peers.noteDestination(UdpPeers::parse(d));
    for (const QString &s : senders) {
        const bool expected = s.startsWith(QLatin1Char('+'));
        QCOMPARE(peers.accept(UdpPeers::parse(s.mid(1))), expected);
    }
}

void tst_UdpPeers::answersFor_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("answering");   // adopted by the first answer, if any
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("answers");
    QTest::newRow("same address") << "192.168.1.5" << "" << "192.168.1.5" << true;
    QTest::newRow("same address, other text") << "192.168.1.05" << "" << "192.168.1.5" << true;
    QTest::newRow("other address") << "192.168.1.5" << "" << "192.168.1.6" << false;
    QTest::newRow("broadcast, adopted device") << "192.168.1.255" << "192.168.1.7" << "192.168.1.7" << true;
    QTest::newRow("broadcast, another device") << "192.168.1.255" << "192.168.1.7" << "192.168.1.8" << false;
    // Lying in the right subnet is not enough: until accept() has adopted a device, no sender
    // answers for the broadcast.
    QTest::newRow("broadcast, nobody answered") << "192.168.1.255" << "" << "192.168.1.7" << false;
    QTest::newRow("empty destination") << "" << "" << "192.168.1.7" << false;
}

void tst_UdpPeers::answersFor()
{
    QFETCH(QString, destination);
    QFETCH(QString, answering);
    QFETCH(QString, sender);
    QFETCH(bool, answers);
    UdpPeers peers = withLocalNet();
    peers.noteDestination(UdpPeers::parse(destination));
    // accept() is the step that adopts the device; it must itself succeed, or the row would test
    // the wrong state.
    if (!answering.isEmpty())
        QVERIFY(peers.accept(UdpPeers::parse(answering)));
    QCOMPARE(peers.answersFor(destination, sender), answers);
}

void tst_UdpPeers::forgetBroadcastPeersLetsAnotherDeviceAnswer()
{
    UdpPeers peers = withLocalNet();
    peers.noteDestination(UdpPeers::parse(QStringLiteral("192.168.1.255")));
    peers.noteDestination(UdpPeers::parse(QStringLiteral("192.168.1.5")));
    QVERIFY(peers.accept(UdpPeers::parse(QStringLiteral("192.168.1.7"))));
    QVERIFY(!peers.accept(UdpPeers::parse(QStringLiteral("192.168.1.8"))));
    // Frees the place .7 held but keeps the noted destinations: .8 is adopted without a new
    // broadcast, .7 is now the late one, and .5 is still accepted as a contacted device.
    peers.forgetBroadcastPeers();
    QVERIFY(peers.accept(UdpPeers::parse(QStringLiteral("192.168.1.8"))));
    QVERIFY(!peers.accept(UdpPeers::parse(QStringLiteral("192.168.1.7"))));
    QVERIFY(peers.accept(UdpPeers::parse(QStringLiteral("192.168.1.5"))));
}

void tst_UdpPeers::normalized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "192.168.1.5" << "192.168.1.5";
    QTest::newRow("leading zero") << "192.168.1.05" << "192.168.1.5";
    QTest::newRow("mapped") << "::ffff:10.0.0.1" << "10.0.0.1";
    QTest::newRow("spaces") << " 10.0.0.1 " << "10.0.0.1";
    // Text that is no address comes back unchanged, so the name of a serial port survives.
    QTest::newRow("no address") << "COM3" << "COM3";
}

void tst_UdpPeers::normalized()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(UdpPeers::normalized(text), expected);
}

QTEST_GUILESS_MAIN(tst_UdpPeers)
#include "tst_udppeers.moc"
