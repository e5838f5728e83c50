/*
 * Runs ordinary actions of the console and counts the lines they log: none under the default
 * rules, debug lines of one category once its rule is on. Two failures must be logged without any
 * rule. All lines pass through `terminal`, which initTestCase() creates and init() empties before
 * each row, after putting the records and the filter rules back to their start. The actions are
 * plain functions, so a data row can carry them.
 */
#include "alldata.h"
#include "commtesthelpers.h"
#include "communicationexecute.h"
#include "corerecorder.h"
#include "loggedlines.h"
#include "loopback.h"
#include "sendqueue.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The traces of every frame, record and notice stay quiet unless a filter
// rule (QT_LOGGING_RULES) asks for them; failures are logged all the same.
namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

const SendType kSerial{ ConnectionKind::Serial, QStringLiteral("ttyS7") };

using Line = LoggedLines::Line;

// What a connected console does for every frame and notice.
using Action = void (*)();

void heartbeat()
{
    SendPack pack;
    AllData::heartbeatFrame(pack, hex("FA"));
}

void replySplit()
{
    QByteArray buffer = AllData::replyFrame(5, hex("F2F5 01")) + AllData::replyFrame(6);
    QByteArray ack, message, reply;
    // parseFrame() works on the buffer itself: each true result takes one of the two frames off
    // it, and the loop ends on the first false.
    while (AllData::parseFrame(buffer, ack, message, reply)) {
    }
}

void stateRecordsApplied()
{
    QByteArray records = hex("F0F1F2 01 00 00 03 0A 0B 0C 0D");
    AllData::applyRecords(records);
}

void pageNotice()
{
    auto core = makeLocalCore();
    // Called directly, not through a signal, so the handler runs on the test's thread and has
    // returned before the lines are taken.
    core->onMessageHandle(Tag::Gain, notice(KindGain, TypeNumCH(TypeNumCH::Input, 0)));
}

void deviceMessage()
{
    auto core = makeLocalCore();
    QByteArray message = hex("F2D4 0100 0101");
    // 4 * 257 is 1028 zero bytes. The same six bytes in front of only four more are what
    // failuresAreLogged_data() uses to get a refusal.
    message.append(QByteArray(4 * 257, '\0'));
    core->onReadyRead(kSerial, message);
}

// A device frame through the worker: buffered, split, acknowledged.
void workerFrame()
{
    // Declared before the worker that refers to it, so it is destroyed after the worker.
    SendQueue queue;
    CommunicationExecute worker(queue);
    worker.parser = AllData::parseFrame;
    QSignalSpy messages(&worker, &CommunicationExecute::sigReadyRead);
    // Queued, so the slot runs in the thread the worker lives in and not here. The arguments are
    // stored in an event until then, which needs both types known to Qt's meta-object system.
    QMetaObject::invokeMethod(&worker, "onReadData", Qt::QueuedConnection, Q_ARG(SendType, kSerial),
                              Q_ARG(QByteArray, AllData::commandFrame(7, hex("F1007E"))));
    // Polled: the worker's thread may report before a wait would begin.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 2000);
}

} // namespace

// Lets a test column hold a function pointer. The macro specialises a Qt template, so it stands
// outside the unnamed namespace and ahead of the first addColumn<Action>().
Q_DECLARE_METATYPE(Action)

class tst_TraceCategories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tracesAreOffByDefault_data();
    void tracesAreOffByDefault();
    void failuresAreLogged_data();
    void failuresAreLogged();

private:
    QList<Line> takeLines() { return terminal->take(); }

    std::unique_ptr<LoggedLines> terminal;
};

void tst_TraceCategories::initTestCase()
{
    registerSharedTypes();
    terminal = std::make_unique<LoggedLines>();
}

void tst_TraceCategories::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    // A connection is being made: the device's messages count.
    AllData::sessionOpen = true;
    // Rules hold for the whole process: the one a traces row switched on would still be on in the
    // next row. The lines are thrown away last, so that nothing logged by the resets counts for
    // the row.
    QLoggingCategory::setFilterRules(QString());
    takeLines();
}

void tst_TraceCategories::tracesAreOffByDefault_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("category");
    // The cast matters: Qt Test compares the type of each value with that of its column when the
    // row is filled.
    QTest::newRow("heartbeat frame") << Action(heartbeat) << "console.codec";
    QTest::newRow("replies split") << Action(replySplit) << "console.codec";
    QTest::newRow("state records applied") << Action(stateRecordsApplied) << "console.codec";
    QTest::newRow("a page's notice") << Action(pageNotice) << "console.core";
    QTest::newRow("a device message") << Action(deviceMessage) << "console.core";
    QTest::newRow("a device frame through the worker") << Action(workerFrame) << "console.comm";
}

void tst_TraceCategories::tracesAreOffByDefault()
{
    QFETCH(Action, action);
    QFETCH(QString, category);

    action();
    const QList<Line> quiet = takeLines();
    // value(0) gives a default Line for an empty list, so the message can be built even when the
    // check holds; first() would not allow that.
    QVERIFY2(quiet.isEmpty(), qPrintable(quiet.value(0).category + QLatin1Char(' ') + quiet.value(0).text));

    // What QT_LOGGING_RULES="<category>.debug=true" switches on.
    QLoggingCategory::setFilterRules(category + QStringLiteral(".debug=true"));
    action();
    const QList<Line> traced = takeLines();
    // Without this check the loop below would pass for an action that logs nothing at all.
    QVERIFY(!traced.isEmpty());
    for (const Line &line : traced) {
        QCOMPARE(line.category, category);
        QCOMPARE(line.type, QtDebugMsg);
    }
}

void tst_TraceCategories::failuresAreLogged_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    // Only a lambda without captures converts to Action, so each action builds all it needs
    // itself. A QVERIFY that fails in it leaves the action alone; failuresAreLogged() still goes
    // on to count the lines.
    QTest::newRow("a frame unanswered after five transmissions") << Action([] {
        TestPeer silent(Loopback::TraceCategories);
        QVERIFY(silent.bound);
        // The peer is bound but never acknowledges, which drives the worker to sigWriteTimeout.
        silent.acknowledge = false;
        SendQueue queue;
        CommunicationExecute worker(queue);
        QSignalSpy timeouts(&worker, &CommunicationExecute::sigWriteTimeout);
        queue.enqueue(SendMesStr{ ConnectionKind::Udp, Loopback::TraceCategories, AllData::commandFrame(9, hex("FA")),
                                  hex("FD32E209"), 20 },
                      QByteArray());
        QMetaObject::invokeMethod(&worker, "onUpdateWrite", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(!timeouts.isEmpty(), 2000);
    }) << QStringLiteral("重发超时");
    QTest::newRow("coefficients the records cannot hold") << Action([] {
        auto core = makeLocalCore();
        core->onReadyRead(kSerial, hex("F2D4 0100 0101 00000000"));
    }) << QStringLiteral("FIR coefficients refused");
}

void tst_TraceCategories::failuresAreLogged()
{
    QFETCH(Action, action);
    QFETCH(QString, text);
    action();
    const QList<Line> logged = takeLines();
    // Exactly one line: the failure is reported once, and the traces of the same action stay off.
    // A mismatch returns here, so first() below always has a line.
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().text.contains(text), qPrintable(logged.first().text));
    // The source file as the project names it, not the build machine's path.
    QVERIFY2(logged.first().text.startsWith(QLatin1String("[src/")), qPrintable(logged.first().text));
}

int main(int argc, char **argv)
{
    // Only the defaults count here, not the rules of whoever runs the test.
    qunsetenv("QT_LOGGING_RULES");
    // Created after the variable is gone, because Qt reads its logging rules while the application
    // object is set up.
    QCoreApplication app(argc, argv);
    tst_TraceCategories test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tracecategories.moc"
