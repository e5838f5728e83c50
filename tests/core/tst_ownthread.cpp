#include "ownthread.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

// The two ways a worker can end besides the usual one: its thread has
// already ended, or the worker is destroyed from its own thread.
class tst_OwnThread : public QObject
{
    Q_OBJECT

private slots:
    void threadAlreadyEnded();
    void destroyedFromItsOwnThread();
};

void tst_OwnThread::threadAlreadyEnded()
{
    QObject worker;
    auto *timer = new QTimer(&worker);
    QThread *thread = startOwnThread(&worker);
    thread->quit();
    QVERIFY(thread->wait(5000));

    int cleanups = 0;
    stopOwnThread(&worker, thread, [&] {
        ++cleanups;
        timer->stop();
    });
    QCOMPARE(worker.thread(), QThread::currentThread());
    QCOMPARE(timer->thread(), QThread::currentThread());
    QCOMPARE(cleanups, 1);
}

void tst_OwnThread::destroyedFromItsOwnThread()
{
    auto *worker = new QObject;
    QThread *own = startOwnThread(worker);
    QPointer<QThread> thread = own;
    int cleanups = 0;
    QMetaObject::invokeMethod(worker, [worker, own, &cleanups] {
        stopOwnThread(worker, own, [&cleanups] { ++cleanups; });
        delete worker;
    });
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 5000);
    QCOMPARE(cleanups, 1);
}

QTEST_GUILESS_MAIN(tst_OwnThread)
#include "tst_ownthread.moc"
