/*
 * Carries bytes to and from the device through one QUdpSocket, which init creates and close
 * deletes; without it a write sends nothing. A write notes its destination in knownPeers, and the
 * receive loop asks the same object whether to take a sender, so what was sent decides what is
 * heard. Socket errors and writes without an address both leave through reportError.
 */
#include "communicationsocket.h"

#include "commlog.h"

#include <QUdpSocket>

CommunicationSocket::CommunicationSocket(QString type, QObject *parent)
    : KTCommunicationBase(std::move(type), parent)
{
}

CommunicationSocket::~CommunicationSocket()
{
    close();
}

bool CommunicationSocket::init()
{
    // A repeated call keeps the socket, and with it the local port, and connects no signal twice.
    if (socket)
        return true;
    // Has no parent, so close must delete it.
    socket = new QUdpSocket;
    connect(socket, &QUdpSocket::readyRead, this, &CommunicationSocket::onReadData);
    connect(socket, &QUdpSocket::hostFound, this, &CommunicationSocket::onReadData);
    connect(socket, &QUdpSocket::connected, this, &CommunicationSocket::onConnected);
    connect(socket, &QUdpSocket::disconnected, this, &CommunicationSocket::onDisconnected);
    connect(socket, &QUdpSocket::stateChanged, this, &CommunicationSocket::onUdpStateChanged);
    connect(socket, &QUdpSocket::errorOccurred, this, &CommunicationSocket::onUdpError);
    return true;
}

void CommunicationSocket::write(const SendType &to, const QByteArray &data)
{
    KT_CLOG(lcComm) << "write:" << data.toHex() << (to.addr.isEmpty() ? "true" : "false");
    if (to.addr.isEmpty()) {
        reportError(QStringLiteral("UDPSocket_Communication_Error:target_ip_Addr_is_null!"));
        return;
    }
    if (!socket)
        return;
    const QHostAddress destination = UdpPeers::parse(to.addr);
    // Noted before sending, so the destination is known by the time a reply is read.
    knownPeers.noteDestination(destination);
    // 2500 bytes leave as datagrams of 1000, 1000 and 500; empty data sends none.
    for (int pos = 0; pos < data.size(); pos += MaxDatagram)
        socket->writeDatagram(data.mid(pos, MaxDatagram), destination, DevicePort);
}

bool CommunicationSocket::sameConnection(const SendType &to, const SendType &from) const
{
    return to.type == from.type && knownPeers.answersFor(to.addr, from.addr);
}

void CommunicationSocket::forgetBroadcastPeers()
{
    knownPeers.forgetBroadcastPeers();
}

quint16 CommunicationSocket::localPort() const
{
    return socket ? socket->localPort() : 0;
}

void CommunicationSocket::close()
{
    if (!socket)
        return;
    socket->close();
    delete socket;
    // Null lets init create a new socket and ends the loop in onReadData.
    socket = nullptr;
}

void CommunicationSocket::onReadData()
{
    // The socket is tested on every pass because a slot run directly by sigReadyRead may call
    // close.
    while (socket && socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        QByteArray datagram(int(qMax<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress from;
        const qint64 read = socket->readDatagram(datagram.data(), datagram.size(), &from);
        if (read < 0)
            continue;
        // Cuts off any uninitialized bytes the read did not fill.
        datagram.resize(int(read));
        const QHostAddress sender = UdpPeers::parse(from);
        if (!knownPeers.accept(sender)) {
            KT_WARN() << "dropped datagram from" << from.toString() << datagram.toHex();
            continue;
        }
        lastPeer = sender.toString();
        emit sigReadyRead(SendType{type, lastPeer}, datagram);
    }
}

void CommunicationSocket::onConnected()
{
}

void CommunicationSocket::onDisconnected()
{
}

void CommunicationSocket::onUdpError(QAbstractSocket::SocketError error)
{
    reportError(QStringLiteral("UDPSocket_Communication_Error_CODE:%1").arg(int(error)));
}

void CommunicationSocket::onUdpStateChanged(QAbstractSocket::SocketState state)
{
    // Indexed by the numeric SocketState, so the order must follow Qt's enum: BoundState is 4 and
    // picks the fifth text.
    static const char *const texts[] = {
        "The UDP socket is not connected",
        "The UDP socket is performing a host name lookup",
        "The UDP socket has started establishing a connection.",
        "A connection is established",
        "The socket is bound to an address and port",
        "For internal use only",
        "The socket is about to close (data may still be waiting to be written)",
    };
    const int i = int(state);
    if (i >= 0 && i < int(sizeof texts / sizeof texts[0]))
        emit sigUDPScoketState(QString::fromLatin1(texts[i]));
}

void CommunicationSocket::reportError(const QString &text)
{
    KT_WARN() << text;
    // lastPeer is empty until a datagram has been accepted.
    emit sigCommunicationError(SendType{type, lastPeer}, text);
}
