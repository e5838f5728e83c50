#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

// The frames waiting to go out, oldest first, with the supersede key of each
// at the same index, and the frame the worker took last. The send queue
// thread (producer) and the communication worker (consumer) share one
// instance, and the protocol core reads what is pending; `sendQueueMutex`
// guards all of it and is the only lock between the threads.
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
    // The oldest message, removed; an empty message when there is none. It
    // is the one in flight until the next dequeue or clear.
    SendMesStr dequeue();
    // Drops the waiting messages and the one in flight.
    void clear();
    // The same, but the waiting messages to `keep` stay, in their order (the
    // one in flight goes whatever its line).
    void clearAllBut(const SendType &keep);

    int size() const;
    QList<SendMesStr> messages() const;
    // The message in flight, if any, then the waiting ones: what the device
    // has still to take, in the order it gets them.
    QList<SendMesStr> pending() const;

    // The device's message `message` has arrived: what was pending then, the
    // device takes after it sent the message.
    void noteReceipt(const QByteArray &message);
    // What the device takes after it sent `message`: the messages pending
    // when it arrived (noteReceipt), also those acknowledged since, then the
    // ones queued since; without a receipt of it, what is pending now. A
    // message dropped by clear() is never taken. Forgets the receipt and the
    // ones before it.
    QList<SendMesStr> pendingAfter(const QByteArray &message);

private:
    struct Taken
    {
        quint64 index;
        SendMesStr msg;
    };
    struct Receipt
    {
        QByteArray message;
        quint64 firstPending;   // index of the first message taken after it
    };
    static constexpr int MaxReceipts = 32;
    static constexpr int MaxTaken = 1000;

    quint64 pendingIndex() const;
    void trimTaken();

    mutable QMutex sendQueueMutex;
    QList<SendMesStr> sendQueue;
    QList<QByteArray> sendQueueKeys;
    SendMesStr inFlight;
    // Messages taken, numbered from 1, as far back as a receipt needs them.
    QList<Taken> taken;
    quint64 takenCount = 0;
    QList<Receipt> receipts;
};
