/*
 * Checks which source SerialPortList::names() answers from, by filling the sources one after the
 * other and comparing the list it returns. The provider and the environment variable both belong
 * to the whole process, so cleanup() takes them away after every test function and data row. The
 * fall-back to the system's list is not exercised here.
 */
#include "serialportlist.h"

#include <QSignalSpy>
#include <QTest>

// Where the serial ports of a connect attempt come from: a provider first,
// then VELTRANE_SERIAL_PORTS, then the system's list.
class tst_SerialPortList : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fromTheEnvironment_data();
    void fromTheEnvironment();
    void providerComesFirst();
};

void tst_SerialPortList::cleanup()
{
    SerialPortList::setProvider({});
    qunsetenv("VELTRANE_SERIAL_PORTS");
}

void tst_SerialPortList::fromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("empty: no port") << QByteArray("") << QStringList();
    QTest::newRow("one pseudo-terminal") << QByteArray("/dev/pts/7") << QStringList{"/dev/pts/7"};
    QTest::newRow("two, in order") << QByteArray("ttyUSB1,ttyUSB0") << QStringList{"ttyUSB1", "ttyUSB0"};
    // Cutting this value at its commas leaves "", "ttyS0", "" and "": the empty pieces must not
    // become port names.
    QTest::newRow("stray commas") << QByteArray(",ttyS0,,") << QStringList{"ttyS0"};
}

void tst_SerialPortList::fromTheEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, ports);
    qputenv("VELTRANE_SERIAL_PORTS", value);
    QCOMPARE(SerialPortList::names(), ports);
}

void tst_SerialPortList::providerComesFirst()
{
    qputenv("VELTRANE_SERIAL_PORTS", "ttyS0");
    const QStringList given{QStringLiteral("ttyV9")};
    // The result is false when no provider was in place before and true when one was, which the
    // second call shows.
    QVERIFY(!SerialPortList::setProvider([given] { return given; }));
    QCOMPARE(SerialPortList::names(), given);
    QVERIFY(SerialPortList::setProvider({}));
    QCOMPARE(SerialPortList::names(), QStringList{"ttyS0"});
}

QTEST_GUILESS_MAIN(tst_SerialPortList)
#include "tst_serialportlist.moc"
