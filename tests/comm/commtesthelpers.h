#pragma once

#include "messagetypes.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

// Frames laid out by hand: AD 21 56 seq, 16-bit length (body + sum), body, sum;
// replies FD 32 E2 seq 00 00, or with a payload in the command frame's shape.
namespace TestFrames {

inline char sum(const QByteArray &bytes)
{
    quint8 s = 0;
    for (char c : bytes)
        s = quint8(s + quint8(c));
    return char(s);
}

inline QByteArray framed(const char *sync, quint8 seq, const QByteArray &body)
{
    const int n = body.size() + 1;
    QByteArray f(sync, 3);
    f += char(seq);
    f += char(n >> 8);
    f += char(n & 0xFF);
    f += body;
    f += sum(body);
    return f;
}

inline QByteArray command(quint8 seq, const QByteArray &body) { return framed("\xAD\x21\x56", seq, body); }
inline QByteArray ackKey(quint8 seq) { return QByteArray("\xFD\x32\xE2", 3) + char(seq); }
inline QByteArray reply(quint8 seq) { return ackKey(seq) + QByteArray(2, '\0'); }
inline QByteArray replyWithPayload(quint8 seq, const QByteArray &payload) { return framed("\xFD\x32\xE2", seq, payload); }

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

// A minimal splitter over the frame layout above, used until the codec's
// own splitter is linked in: replies (with or without payload) give their
// key, device frames their body and, unless their sequence byte is 0, the
// reply to send. Bytes that begin no frame are skipped.
inline bool testSplitFrame(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply)
{
    if (buffer.size() < 6)
        return false;
    const bool isReply = buffer.startsWith("\xFD\x32\xE2");
    if (!isReply && !buffer.startsWith("\xAD\x21\x56")) {
        buffer.remove(0, 1);
        return true;
    }
    const int n = (quint8(buffer.at(4)) << 8) | quint8(buffer.at(5));
    if (n == 0) {
        if (isReply)
            ackKey = buffer.left(4);
        buffer.remove(0, 6);
        return true;
    }
    if (buffer.size() < 6 + n)
        return false;
    message = buffer.mid(6, n - 1);
    if (isReply)
        ackKey = buffer.left(4);
    else if (buffer.at(3) != 0)
        reply = TestFrames::reply(quint8(buffer.at(3)));
    buffer.remove(0, 6 + n);
    return true;
}
