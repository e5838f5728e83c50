/*
 * Checks that a channel's row number and the (type, num) pair used in messages convert into each
 * other, and that the shared message types survive a queued signal to another thread. The
 * conversion tests are table driven: a _data slot fills the rows that the slot of the same name
 * then fetches. Rows 0 to 3 are the inputs, 4 to 11 the outputs, 12 is the device as a whole and
 * 30 stands for no channel.
 */
#include "alldata.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class tst_ChannelAddress : public QObject
{
    Q_OBJECT

private slots:
    void typeIndexToChannel_data();
    void typeIndexToChannel();
    void channelToTypeIndex_data();
    void channelToTypeIndex();
    void roundTripEveryChannel();
    void registeredTypesCrossThreads();
};

void tst_ChannelAddress::typeIndexToChannel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("channel");

    QTest::newRow("input A") << 0 << 0 << 0;
    QTest::newRow("input D") << 0 << 3 << 3;
    QTest::newRow("input index not range-checked") << 0 << 9 << 9;
    QTest::newRow("output 1") << 1 << 0 << 4;
    // An output's row is 4 + num, so num 7 gives 11. The sum is not limited to the eight outputs,
    // which is why num 200 gives 204 in the next row.
    QTest::newRow("output 8") << 1 << 7 << 11;
    QTest::newRow("output index not range-checked") << 1 << 200 << 204;
    QTest::newRow("device-wide ignores num") << 0xFD << 7 << 12;
    QTest::newRow("unknown type") << 2 << 0 << 30;
    QTest::newRow("none") << 0xFF << 0 << 30;
}

void tst_ChannelAddress::typeIndexToChannel()
{
    QFETCH(int, type);
    QFETCH(int, num);
    QFETCH(int, channel);
    QCOMPARE(::typeIndexToChannel(quint8(type), quint8(num)), channel);
}

void tst_ChannelAddress::channelToTypeIndex_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("num");

    QTest::newRow("input C") << 2 << 0 << 2;
    QTest::newRow("output 1") << 4 << 1 << 0;
    QTest::newRow("output 8") << 11 << 1 << 7;
    QTest::newRow("device-wide") << 12 << 0xFD << 0;
    // 30 comes back as input A's form: callers must test for it first.
    QTest::newRow("none gives input A") << 30 << 0 << 0;
    QTest::newRow("13 gives input A") << 13 << 0 << 0;
    QTest::newRow("negative is still written") << -1 << 0 << 0;
}

void tst_ChannelAddress::channelToTypeIndex()
{
    QFETCH(int, channel);
    QFETCH(int, type);
    QFETCH(int, num);
    // 0x55 is not an expected value in the table, so an argument the function leaves unwritten
    // fails the comparison.
    quint8 t = 0x55, n = 0x55;
    ::channelToTypeIndex(channel, t, n);
    QCOMPARE(int(t), type);
    QCOMPARE(int(n), num);
}

void tst_ChannelAddress::roundTripEveryChannel()
{
    for (int ch = 0; ch <= 12; ++ch) {
        const TypeNumCH form = channelToTypeNum(ch);
        QCOMPARE(::typeIndexToChannel(form), ch);
    }
    // Kind 79 from the gain page carries (channel, 0): it does not convert back.
    QCOMPARE(::typeIndexToChannel(TypeNumCH(9, 0)), 30);
}

namespace {
// Lives in the worker thread, so its slots run there and record both the arguments and the thread
// they arrived on.
class Receiver : public QObject
{
    Q_OBJECT
public:
    MessageCtl got;
    SendMesStr mes;
    QThread *thread = nullptr;
public slots:
    void onMessage(const QString &, MessageCtl msg)
    {
        got = msg;
        thread = QThread::currentThread();
    }
    void onQueued(SendMesStr m) { mes = m; }
};

class Sender : public QObject
{
    Q_OBJECT
signals:
    void sigDataChange(const QString &tag, MessageCtl msg);
    void sigQueued(SendMesStr m);
};
} // namespace

void tst_ChannelAddress::registeredTypesCrossThreads()
{
    // Must come before the queued emits: Qt copies queued arguments through registered meta-types,
    // and a missing registration shows up at run time, not when compiling.
    registerSharedTypes();
    for (const char *name : { "ComData&", "ComData", "MessageCtl", "TypeNumCH", "SendType", "SendPack", "SendMesStr" })
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    QThread worker;
    Receiver receiver;
    receiver.moveToThread(&worker);
    worker.start();
    Sender sender;
    connect(&sender, &Sender::sigDataChange, &receiver, &Receiver::onMessage, Qt::QueuedConnection);
    connect(&sender, &Sender::sigQueued, &receiver, &Receiver::onQueued, Qt::QueuedConnection);

    MessageCtl msg;
    msg.kind = 57;
    msg.ch = TypeNumCH(1, 3);
    msg.value = 4;
    msg.ch2 = TypeNumCH(0xFD, 0);
    msg.chList = { TypeNumCH(0, 1), TypeNumCH(1, 2) };
    emit sender.sigDataChange(Tag::Gain, msg);
    emit sender.sigQueued(SendMesStr{ ConnectionKind::Udp, QStringLiteral("127.0.0.1"), "abc", "ack", 80 });

    // Both signals go from one thread to one receiver and are delivered in the order sent, so once
    // the second has set timeoutMs to 80, the first has been handled too.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.mes.timeoutMs, 80, 5000);
    // The thread has to end before the locals go out of scope, because destroying a running
    // QThread aborts the program.
    worker.quit();
    worker.wait();

    QCOMPARE(receiver.thread, &worker);
    QCOMPARE(receiver.got.kind, quint16(57));
    QCOMPARE(receiver.got.ch, TypeNumCH(1, 3));
    QCOMPARE(receiver.got.value, 4);
    QCOMPARE(receiver.got.ch2, TypeNumCH(0xFD, 0));
    QCOMPARE(receiver.got.chList.size(), 2);
    QCOMPARE(receiver.got.chList.at(1), TypeNumCH(1, 2));
    QCOMPARE(receiver.mes.data, QByteArray("abc"));
}

QTEST_GUILESS_MAIN(tst_ChannelAddress)
#include "tst_channeladdress.moc"
