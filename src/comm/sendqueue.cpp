/*
 * Queues messages for the device and logs the ones handed out, so that it can later tell which of
 * them followed a given device message. A message goes from enqueue to dequeue, which puts it in
 * flight and logs it under a running number. noteReceipt stores the number pending at that moment,
 * and pendingAfter turns it back into the logged messages from there on, followed by the waiting
 * ones. trimTaken drops log entries that no stored receipt reaches or that exceed MaxTaken.
 */
#include "sendqueue.h"

#include <QMutexLocker>

#include <algorithm>

SendQueue &SendQueue::process()
{
    static SendQueue queue;
    return queue;
}

void SendQueue::enqueue(const SendMesStr &msg, const QByteArray &key)
{
    QMutexLocker locker(&sendQueueMutex);
    if (!key.isEmpty()) {
        const int i = sendQueueKeys.indexOf(key);
        if (i >= 0) {
            sendQueue.removeAt(i);
            sendQueueKeys.removeAt(i);
        }
    }
    sendQueue.append(msg);
    sendQueueKeys.append(key);
}

SendMesStr SendQueue::dequeue()
{
    QMutexLocker locker(&sendQueueMutex);
    if (sendQueue.isEmpty()) {
        // Asking an empty queue also ends the flight of the previous message, so pendingIndex
        // moves on to the next number.
        inFlight = SendMesStr();
        return inFlight;
    }
    sendQueueKeys.removeFirst();
    inFlight = sendQueue.takeFirst();
    taken.append({++takenCount, inFlight});
    trimTaken();
    return inFlight;
}

void SendQueue::clear()
{
    // Takes no lock itself: clearAllBut does, and a QMutex locked twice by one thread deadlocks.
    clearAllBut(SendType());
}

void SendQueue::clearAllBut(const SendType &keep)
{
    const auto dropped = [&keep](const SendMesStr &msg) {
        return keep.isEmpty() || msg.type != keep.type || msg.addr != keep.addr;
    };
    QMutexLocker locker(&sendQueueMutex);
    // Runs backwards so that a removal shifts only entries already checked; both lists lose the
    // same index to stay paired.
    for (int i = sendQueue.size() - 1; i >= 0; --i) {
        if (dropped(sendQueue.at(i))) {
            sendQueue.removeAt(i);
            sendQueueKeys.removeAt(i);
        }
    }
    inFlight = SendMesStr();
    taken.erase(std::remove_if(taken.begin(), taken.end(), [&](const Taken &t) { return dropped(t.msg); }),
                taken.end());
    // Receipts that stay remain valid because takenCount is not reset.
    if (keep.isEmpty())
        receipts.clear();
    trimTaken();
}

int SendQueue::size() const
{
    QMutexLocker locker(&sendQueueMutex);
    return sendQueue.size();
}

QList<SendMesStr> SendQueue::messages() const
{
    QMutexLocker locker(&sendQueueMutex);
    return sendQueue;
}

QList<SendMesStr> SendQueue::pending() const
{
    QMutexLocker locker(&sendQueueMutex);
    QList<SendMesStr> all = sendQueue;
    if (!inFlight.data.isEmpty())
        all.prepend(inFlight);
    return all;
}

// The index of the first message the device has still to take, with the
// queue mutex held.
quint64 SendQueue::pendingIndex() const
{
    // With five messages taken and the fifth in flight this is 5; once nothing is in flight it is
    // 6.
    return inFlight.data.isEmpty() ? takenCount + 1 : takenCount;
}

void SendQueue::trimTaken()
{
    quint64 first = pendingIndex();
    for (const Receipt &r : qAsConst(receipts))
        first = qMin(first, r.firstPending);
    while (!taken.isEmpty() && (taken.first().index < first || taken.size() > MaxTaken))
        taken.removeFirst();
}

void SendQueue::noteReceipt(const QByteArray &message)
{
    QMutexLocker locker(&sendQueueMutex);
    receipts.append({message, pendingIndex()});
    if (receipts.size() > MaxReceipts)
        receipts.removeFirst();
}

QList<SendMesStr> SendQueue::pendingAfter(const QByteArray &message)
{
    QMutexLocker locker(&sendQueueMutex);
    quint64 first = pendingIndex();
    // The oldest match counts when the same bytes arrived twice. If its firstPending is 5 and
    // seven messages were taken, 5, 6 and 7 come before the waiting ones.
    for (int i = 0; i < receipts.size(); ++i) {
        if (receipts.at(i).message == message) {
            first = receipts.at(i).firstPending;
            receipts.erase(receipts.begin(), receipts.begin() + i + 1);
            break;
        }
    }
    QList<SendMesStr> all;
    for (const Taken &t : qAsConst(taken)) {
        if (t.index >= first)
            all.append(t.msg);
    }
    all += sendQueue;
    // Must follow the copy above: with the receipt gone, the entries just read may be dropped.
    trimTaken();
    return all;
}
