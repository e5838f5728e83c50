#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Which senders the UDP transport listens to: only addresses the console has
// sent to. A datagram to a broadcast address makes the first device that
// answers the peer for that address. Addresses are compared parsed, so
// "192.168.1.05" and "192.168.1.5" are one peer.
class UdpPeers
{
public:
    // The parsed address, an IPv4-mapped IPv6 address as plain IPv4; null
    // when the text is no address.
    static QHostAddress parse(const QString &text);
    static QHostAddress parse(const QHostAddress &address);
    // Dotted text of the parsed address, or the text itself when unparsable.
    static QString normalized(const QString &text);

    void noteDestination(const QHostAddress &destination);
    // True when a datagram from `sender` may be taken.
    bool accept(const QHostAddress &sender);
    // True when `sender` is the peer of `destination`: the same address, or
    // the device that answered a broadcast to it.
    bool answersFor(const QString &destination, const QString &sender) const;
    // The next answer to a broadcast adopts a peer anew.
    void forgetBroadcastPeers();

    // Broadcast addresses of the local networks as (broadcast, network
    // address, prefix length); read from the interfaces unless set here.
    struct LocalNet
    {
        QHostAddress broadcast;
        QHostAddress network;
        int prefixLength;
    };
    void setLocalNets(const QList<LocalNet> &nets);

private:
    struct Broadcast
    {
        QHostAddress address;
        LocalNet net;          // prefix -1: the limited broadcast, any sender
        QHostAddress peer;     // null until a device answered
    };
    const Broadcast *broadcastFor(const QHostAddress &address) const;

    QList<QHostAddress> unicast;
    QList<Broadcast> broadcasts;
    QList<LocalNet> localNets;
    bool localNetsKnown = false;
};
