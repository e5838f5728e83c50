#pragma once

#include "alldata.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

// Frames and replies as the codec builds them, and the queued message of a frame.
namespace TestFrames {

inline QByteArray command(quint8 seq, const QByteArray &body) { return AllData::commandFrame(seq, body); }
inline QByteArray reply(quint8 seq) { return AllData::replyFrame(seq); }
inline QByteArray replyWithPayload(quint8 seq, const QByteArray &payload) { return AllData::replyFrame(seq, payload); }
inline QByteArray ackKey(quint8 seq) { return reply(seq).left(4); }

inline SendMesStr message(const QString &kind, const QString &addr, quint8 seq, const QByteArray &body, int waitMs)
{
    return SendMesStr{kind, addr, command(seq, body), ackKey(seq), waitMs};
}

inline quint8 sequenceOf(const QByteArray &frame) { return frame.size() > 3 ? quint8(frame.at(3)) : 0; }

} // namespace TestFrames

// A stand-in device on a loopback address: records every datagram it gets
// and answers each command frame with the reply for its sequence byte,
// unless told to stay silent for a number of frames.
class TestPeer
{
public:
    explicit TestPeer(const QString &address, quint16 port = 8080)
    {
        bound = socket.bind(QHostAddress(address), port);
        clock.start();
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] { read(); });
    }

    bool bound = false;
    bool acknowledge = true;
    int silentFor = 0;              // frames left unanswered before answering
    QByteArray replyPayload;        // answer with a payload frame when set
    QList<QByteArray> received;
    QList<qint64> receivedAt;       // ms since the peer started
    QHostAddress console;
    quint16 consolePort = 0;
    QUdpSocket socket;
    QElapsedTimer clock;

    void sendToConsole(const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, console, consolePort);
    }

    int countOf(const QByteArray &frame) const { return int(received.count(frame)); }

private:
    void read()
    {
        while (socket.hasPendingDatagrams()) {
            QByteArray d(int(socket.pendingDatagramSize()), Qt::Uninitialized);
            QHostAddress from;
            quint16 port = 0;
            d.resize(int(socket.readDatagram(d.data(), d.size(), &from, &port)));
            console = from;
            consolePort = port;
            received.append(d);
            receivedAt.append(clock.elapsed());
            if (!d.startsWith("\xAD\x21\x56") || !acknowledge)
                continue;
            if (silentFor > 0) {
                --silentFor;
                continue;
            }
            const quint8 seq = TestFrames::sequenceOf(d);
            sendToConsole(replyPayload.isEmpty() ? TestFrames::reply(seq)
                                                 : TestFrames::replyWithPayload(seq, replyPayload));
        }
    }
};
