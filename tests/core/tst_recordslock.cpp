#include "alldata.h"

#include <QTest>
#include <QThread>

// The records lock knows, per thread, whether it is held: what must never run
// under it (a notice to the pages, a modal box) is checked against that.
class tst_RecordsLock : public QObject
{
    Q_OBJECT

private slots:
    void heldFollowsTheScopes();
    void otherThreadsDoNotHoldIt();
};

void tst_RecordsLock::heldFollowsTheScopes()
{
    QVERIFY(!RecordsLock::heldByThisThread());
    {
        RecordsLock outer;
        QVERIFY(RecordsLock::heldByThisThread());
        {
            // Recursive: an inner scope leaves the outer one holding it.
            RecordsLock inner;
            QVERIFY(RecordsLock::heldByThisThread());
        }
        QVERIFY(RecordsLock::heldByThisThread());
        outer.unlock();
        QVERIFY(!RecordsLock::heldByThisThread());
        outer.relock();
        QVERIFY(RecordsLock::heldByThisThread());
    }
    QVERIFY(!RecordsLock::heldByThisThread());

    // Released early, the scope's end releases nothing more.
    {
        RecordsLock lock;
        lock.unlock();
    }
    QVERIFY(!RecordsLock::heldByThisThread());
}

void tst_RecordsLock::otherThreadsDoNotHoldIt()
{
    RecordsLock lock;
    bool heldThere = true;
    QThread *other = QThread::create([&heldThere] { heldThere = RecordsLock::heldByThisThread(); });
    other->start();
    QVERIFY(other->wait(5000));
    delete other;
    QVERIFY(!heldThere);
}

QTEST_GUILESS_MAIN(tst_RecordsLock)
#include "tst_recordslock.moc"
