#pragma once

#include "ktcommunicationbase.h"
#include "udppeers.h"

#include <QAbstractSocket>

class QUdpSocket;

// UDP to port 8080 of the device. The socket is never bound explicitly: the
// first datagram binds it to a port the system picks, and the device answers
// to that port. Datagrams from addresses the console has not sent to are
// dropped; each datagram is handed up with its own sender.
class CommunicationSocket : public KTCommunicationBase
{
    Q_OBJECT
public:
    static constexpr quint16 DevicePort = 8080;
    static constexpr int MaxDatagram = 1000;

    explicit CommunicationSocket(QString type = ConnectionKind::Udp, QObject *parent = nullptr);
    ~CommunicationSocket() override;

    bool init();
    void write(const SendType &to, const QByteArray &data) override;
    bool sameConnection(const SendType &to, const SendType &from) const override;
    void forgetBroadcastPeers();

    UdpPeers &peers() { return knownPeers; }
    quint16 localPort() const;

    QString lastPeer;   // sender of the latest datagram taken

signals:
    void sigUDPScoketState(QString sta);

public slots:
    void close() override;
    void onReadData();
    void onConnected();
    void onDisconnected();
    void onUdpError(QAbstractSocket::SocketError error);
    void onUdpStateChanged(QAbstractSocket::SocketState state);

private:
    void reportError(const QString &text);

    QUdpSocket *socket = nullptr;
    UdpPeers knownPeers;
};
