#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

// The frames waiting to go out, oldest first, with the supersede key of each
// at the same index. The send queue thread (producer) and the communication
// worker (consumer) share one instance; `sendQueueMutex` guards both lists and
// is the only lock between the two threads.
class SendQueue
{
public:
    SendQueue() = default;
    SendQueue(const SendQueue &) = delete;
    SendQueue &operator=(const SendQueue &) = delete;

    // The queue the running program uses.
    static SendQueue &process();

    // Appends the message. A waiting message with the same non-empty key
    // leaves the queue first, so the newer value also goes out after anything
    // queued in between. An empty key never matches.
    void enqueue(const SendMesStr &msg, const QByteArray &key);
    // The oldest message, removed; an empty message when there is none.
    SendMesStr dequeue();
    void clear();

    int size() const;
    QList<SendMesStr> messages() const;

private:
    mutable QMutex sendQueueMutex;
    QList<SendMesStr> sendQueue;
    QList<QByteArray> sendQueueKeys;
};
