/*
 * Keeps the addresses the console has sent to and decides from them whose datagrams count.
 * noteDestination sorts a new address into unicast or broadcast; accept admits unicast addresses
 * directly and binds a broadcast entry to the first fitting sender. answersFor reads that binding
 * without changing it, and forgetBroadcastPeers undoes it while the destinations stay. There is no
 * lock in here, so calls must not overlap between threads.
 */
#include "udppeers.h"

#include <QNetworkInterface>

QHostAddress UdpPeers::parse(const QString &text)
{
    return parse(QHostAddress(text.trimmed()));
}

QHostAddress UdpPeers::parse(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QString UdpPeers::normalized(const QString &text)
{
    const QHostAddress address = parse(text);
    return address.isNull() ? text : address.toString();
}

void UdpPeers::noteDestination(const QHostAddress &destination)
{
    if (destination.isNull() || unicast.contains(destination) || broadcastFor(destination))
        return;
    if (destination == QHostAddress(QHostAddress::Broadcast)) {
        broadcasts.append({destination, {destination, QHostAddress(), -1}, QHostAddress()});
        return;
    }
    // The interfaces are read once, for the first new address other than the limited broadcast. A
    // list given to setLocalNets, even an empty one, takes their place.
    if (!localNetsKnown) {
        for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
                if (!entry.broadcast().isNull())
                    localNets.append({parse(entry.broadcast()), entry.ip(), entry.prefixLength()});
            }
        }
        localNetsKnown = true;
    }
    for (const LocalNet &net : qAsConst(localNets)) {
        if (net.broadcast == destination) {
            broadcasts.append({destination, net, QHostAddress()});
            return;
        }
    }
    unicast.append(destination);
}

bool UdpPeers::accept(const QHostAddress &sender)
{
    if (sender.isNull())
        return false;
    if (unicast.contains(sender))
        return true;
    // Bound peers are checked before free entries, so a known device does not claim a second
    // broadcast address as well.
    for (const Broadcast &b : qAsConst(broadcasts)) {
        if (b.peer == sender)
            return true;
    }
    for (Broadcast &b : broadcasts) {
        if (!b.peer.isNull())
            continue;
        if (b.net.prefixLength < 0 || sender.isInSubnet(b.net.network, b.net.prefixLength)) {
            b.peer = sender;
            return true;
        }
    }
    return false;
}

bool UdpPeers::answersFor(const QString &destination, const QString &sender) const
{
    const QHostAddress to = parse(destination);
    const QHostAddress from = parse(sender);
    if (to.isNull() || from.isNull())
        return false;
    if (to == from)
        return true;
    const Broadcast *b = broadcastFor(to);
    return b && b->peer == from;
}

void UdpPeers::forgetBroadcastPeers()
{
    for (Broadcast &b : broadcasts)
        b.peer = QHostAddress();
}

void UdpPeers::setLocalNets(const QList<LocalNet> &nets)
{
    localNets = nets;
    localNetsKnown = true;
}

// The pointer leads into the list, so it holds only until broadcasts is next changed.
const UdpPeers::Broadcast *UdpPeers::broadcastFor(const QHostAddress &address) const
{
    for (const Broadcast &b : broadcasts) {
        if (b.address == address)
            return &b;
    }
    return nullptr;
}
