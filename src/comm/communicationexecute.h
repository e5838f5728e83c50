#pragma once

#include "framesplitstate.h"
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
// then reports it and empties the queue (but for the frames to the device
// that answered, when the frame went elsewhere). A frame for a serial port
// that is not the one open is dropped, never written to the line. Received bytes are buffered per
// connection, split by `parser`, device frames acknowledged at once and every
// device message handed on by sigReadyRead; a frame whose bytes stop coming
// is cut off by the splitter once its cut-off time has passed.
class CommunicationExecute : public QObject
{
    Q_OBJECT
public:
    using Parser = bool (*)(QByteArray &buffer, FrameSplitState &state, qint64 nowMs, QByteArray &ackKey,
                            QByteArray &message, QByteArray &reply);
    // Milliseconds on a monotonic clock.
    using Clock = qint64 (*)();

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
    // When bytes arrive, for the splitter's cut-off; tests may set their own
    // before any connection is opened.
    std::atomic<Clock> clock;

    // The send queue's consumer side; worker thread only.
    SendMesStr dequeue();
    void clearQueue();
    // The frame in flight, then the queued ones; any thread.
    QList<SendMesStr> pending() const;
    // The frames the device takes after it sent the message `message`
    // (SendQueue::pendingAfter); any thread.
    QList<SendMesStr> pendingAfter(const QByteArray &message);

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
    // Closes the serial port alone: a candidate the connect sequence moved
    // on from. The queue stays; a frame still on its way to the port is
    // dropped.
    void closeSerial();

private slots:
    // The serial device went away; the transport closed the port. A frame
    // on its way there is dropped, and the loss reported as the status
    // "LINK_LOST".
    void onSerialLost(SendType line);
    void onCutOff();

private:
    // A connection's received bytes not yet taken, with the splitter's state.
    struct ReceiveBuffer
    {
        SendType from;
        QByteArray bytes;
        FrameSplitState split;
    };

    void split(ReceiveBuffer &buffer);
    void scheduleCutOff();
    void startNext();
    void transmit(const SendMesStr &msg);
    void write(const SendMesStr &msg);
    bool answersCurrent(const SendType &from) const;
    // False for a frame to a serial port other than the one open now.
    bool lineOpenFor(const SendMesStr &msg) const;
    // The frame in flight went to a port closed since, which will not
    // answer: the next one goes now.
    void dropFrameIfLineGone();
    void deleteSerialPort();

    SendQueue &queue;
    SendMesStr current;
    int triesLeft = 0;
    CommunicationSerialPort *serialPort = nullptr;
    CommunicationSocket *udpSocket = nullptr;
    QTimer *resendTimer = nullptr;
    // Runs the splitter again once a frame still arriving may be cut off.
    QTimer *cutOffTimer = nullptr;
    QHash<QString, ReceiveBuffer> receiveBuffers;
    QThread *ownThread = nullptr;
};
