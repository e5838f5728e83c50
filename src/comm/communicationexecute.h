#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>

class CommunicationSerialPort;
class CommunicationSocket;
class KTCommunicationBase;
class QThread;
class QTimer;
class SendQueue;

// The one place where frames leave and enter the console, on a thread of its
// own. Takes queued frames one at a time, writes each and waits for the reply
// with its key from the connection it went to, transmits it up to five times,
// then reports it and empties the queue. Received bytes are buffered per
// connection, split by `parser`, device frames acknowledged at once and every
// device message handed on by sigReadyRead.
class CommunicationExecute : public QObject
{
    Q_OBJECT
public:
    using Parser = bool (*)(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply);

    static constexpr int Transmissions = 5;

    // The process instance, created on first use; stopped when the
    // application ends.
    static CommunicationExecute *getInstance();

    // Drains the process queue.
    CommunicationExecute();
    // Drains `queue` (tests and tools own their queue).
    explicit CommunicationExecute(SendQueue &queue);
    ~CommunicationExecute() override;

    // The frame splitter; installed once before any connection is opened.
    std::atomic<Parser> parser{nullptr};

    // The send queue's consumer side; worker thread only.
    SendMesStr dequeue();
    void clearQueue();

signals:
    void sigReadyRead(SendType type, QByteArray data);
    void sigDeviceStatus(SendType type, QString status);
    void sigWriteTimeout(SendMesStr msg);
    void sigUDPScoketState(QString sta);

public slots:
    void onUpdateWrite();
    void onReadData(SendType type, QByteArray data);
    void onTimeoutRewrite();
    void onDeviceInit(QString Port, int Rate);
    void onUdpSocketInit();
    void onUdpSocketError(SendType type, QString error);
    void Close();

private:
    void startNext();
    void transmit(const SendMesStr &msg);
    void write(const SendMesStr &msg);
    bool answersCurrent(const SendType &from) const;

    SendQueue &queue;
    SendMesStr current;
    int triesLeft = 0;
    CommunicationSerialPort *serialPort = nullptr;
    CommunicationSocket *udpSocket = nullptr;
    QTimer *resendTimer = nullptr;
    QHash<QString, QByteArray> receiveBuffers;
    QThread *ownThread = nullptr;
};
