#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QObject>

class QThread;
class SendQueue;

// Producer side of the send queue, on a thread of its own: gives each framed
// command its wait time and supersede key, queues it and tells the worker.
class PHSendDatahandle : public QObject
{
    Q_OBJECT
public:
    // The process instance, created on first use with its signal wired to
    // CommunicationExecute::getInstance(); stopped when the application ends.
    static PHSendDatahandle *getInstance();

    // Feeds the process queue. No parent: the object lives on its own thread.
    PHSendDatahandle();
    // An instance feeding `queue` (tests and tools own their queue).
    explicit PHSendDatahandle(SendQueue &queue);
    ~PHSendDatahandle() override;

    // Wait per transmission in milliseconds.
    static int waitTime(const QByteArray &frame);
    // What the frame sets, for the connection it goes to: a waiting frame
    // with the same key is superseded. Empty for frames that are never
    // superseded (whole-state push, FIR coefficient requests and uploads).
    static QByteArray supersedeKey(const SendType &type, const QByteArray &frame);

signals:
    void sigUpdateWrite();

public slots:
    void onDisposeData(SendType type, SendPack pack);

private:
    SendQueue &queue;
    QThread *ownThread = nullptr;
};
