#include "ownthread.h"

#include <QObject>
#include <QThread>

QThread *startOwnThread(QObject *object)
{
    auto *thread = new QThread;
    object->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    return thread;
}

void stopOwnThread(QObject *object, QThread *thread, const std::function<void()> &cleanup)
{
    if (!thread)
        return;
    QThread *caller = QThread::currentThread();
    if (thread == caller) {
        // Destroyed from its own thread: the thread cannot be waited for here,
        // so it goes once it has ended.
        if (cleanup)
            cleanup();
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->quit();
        return;
    }
    if (thread->isRunning() && object->thread() == thread) {
        QMetaObject::invokeMethod(
            object,
            [object, caller, &cleanup] {
                if (cleanup)
                    cleanup();
                object->moveToThread(caller);
            },
            Qt::BlockingQueuedConnection);
    }
    thread->quit();
    thread->wait();
    delete thread;
    // An object left on a thread that had already ended has no thread now;
    // only such an object can be pulled back here.
    if (!object->thread()) {
        object->moveToThread(caller);
        if (cleanup)
            cleanup();
    }
}
