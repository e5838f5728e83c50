#include "sendqueue.h"

#include <QMutexLocker>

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
    if (sendQueue.isEmpty())
        return SendMesStr();
    sendQueueKeys.removeFirst();
    return sendQueue.takeFirst();
}

void SendQueue::clear()
{
    QMutexLocker locker(&sendQueueMutex);
    sendQueue.clear();
    sendQueueKeys.clear();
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
