// The device-emulator program: its options, its log and its stopping by itself.

#include "consoleclient.h"
#include "loopback.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// The build must define DEVICE_EMULATOR_PATH as a string literal, since QStringLiteral takes
// nothing else.
const QString kProgram = QStringLiteral(DEVICE_EMULATOR_PATH);
const QHostAddress kDevice(Loopback::EmulatorProgram);

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The first line the program prints, within a bounded wait.
QString firstLine(QProcess &process)
{
    QElapsedTimer clock;
    clock.start();
    // A line may already be buffered, so canReadLine is asked before each wait. A wait that ends
    // with nothing new just starts another turn. After 5 s the loop gives up, and the empty or
    // partial text then fails the caller's check.
    while (!process.canReadLine() && clock.elapsed() < 5000)
        process.waitForReadyRead(100);
    // This takes the line out of the process's output, so a later readAllStandardOutput starts
    // behind it.
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

} // namespace

class tst_EmulatorProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void udpRunStopsByItself();
    void ptyWithDroppedFrames();
    void badOptions_data();
    void badOptions();
};

void tst_EmulatorProgram::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_EmulatorProgram::udpRunStopsByItself()
{
    QProcess process;
    QElapsedTimer clock;
    // Started before the process, so start-up time can only lengthen the measured run and the
    // lower bound below still holds.
    clock.start();
    process.start(kProgram, { QStringLiteral("--address"), kDevice.toString(), QStringLiteral("--seconds"),
                              QStringLiteral("2"), QStringLiteral("--variant"), QStringLiteral("F"),
                              QStringLiteral("--answer-in-frame"), QStringLiteral("--level-ms"),
                              QStringLiteral("50") });
    QVERIFY(process.waitForStarted(5000));
    // Waiting for this line also keeps the console from sending before the program says it is
    // listening.
    QCOMPARE(firstLine(process), QStringLiteral("listening on %1:8080").arg(Loopback::EmulatorProgram));

    UdpConsole console(kDevice);
    // The last byte follows --variant: 0x46 is the letter F.
    QCOMPARE(console.request(hex("FFF7")), hex("F7D446"));
    // Nobody asked for this message; it comes from the 50 ms level reports.
    QVERIFY(console.waitForDeviceMessage().startsWith(hex("F2F5")));

    // The output is read after the exit, so the log searched below is complete.
    QVERIFY(process.waitForFinished(5000));
    // A single shot of 2 s is a coarse timer: up to 5 % early, and its due
    // time and this clock both drop the part of a millisecond.
    QVERIFY2(clock.elapsed() >= 2000 * 95 / 100 - 1, qPrintable(QString::number(clock.elapsed())));
    // An exit code means something only after a normal exit, so that is checked first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    // One line per frame: the request, the bare reply, the identity frame,
    // the console's acknowledgement of it.
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString request = QString::fromLatin1(AllData::commandFrame(1, hex("FFF7")).toHex());
    // contains compares whole lines, so extra text on a log line would fail here. toHex writes
    // lower-case digits without separators, which the log has to match.
    QVERIFY(lines.contains(QStringLiteral("recv ") + request));
    QVERIFY(lines.contains(QStringLiteral("send fd32e2010000")));
    QVERIFY(lines.contains(QStringLiteral("send ") + QString::fromLatin1(AllData::commandFrame(1, hex("F7D446")).toHex())));
    QVERIFY(lines.contains(QStringLiteral("recv fd32e2010000")));
}

void tst_EmulatorProgram::ptyWithDroppedFrames()
{
    QProcess process;
    process.start(kProgram, { QStringLiteral("--pty"), QStringLiteral("--seconds"), QStringLiteral("2"),
                              QStringLiteral("--drop-every"), QStringLiteral("2") });
    QVERIFY(process.waitForStarted(5000));
    const QString path = firstLine(process);
    QVERIFY2(path.startsWith(QLatin1Char('/')), qPrintable(path));

    SerialConsole console(path);
    QVERIFY2(console.isOpen(), qPrintable(console.errorString()));
    // With every second frame dropped, frames 1 and 3 are answered and frame 2 is not. A fourth
    // frame would be dropped as well and raise the count checked at the end to two.
    QVERIFY(console.waitForReply(console.send(hex("FA"))));
    QVERIFY(!console.waitForReply(console.send(hex("FA")), nullptr, 300));
    QVERIFY(console.waitForReply(console.send(hex("FA"))));

    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).count(QStringLiteral(" dropped")), 1);
}

void tst_EmulatorProgram::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("variant") << QStringList { QStringLiteral("--variant"), QStringLiteral("X") };
    // This one parses as a number, so it has to be refused by its range.
    QTest::newRow("seconds") << QStringList { QStringLiteral("--seconds"), QStringLiteral("-1") };
    QTest::newRow("drop-every") << QStringList { QStringLiteral("--drop-every"), QStringLiteral("two") };
    // QByteArray::fromHex skips characters that are not hex digits, so the bad digits have to be
    // noticed apart from the conversion.
    QTest::newRow("drop-once") << QStringList { QStringLiteral("--drop-once"), QStringLiteral("fff2zz") };
    QTest::newRow("address") << QStringList { QStringLiteral("--address"), QStringLiteral("device") };
    // Neither option is malformed; together they contradict each other.
    QTest::newRow("both answer modes") << QStringList { QStringLiteral("--answer-in-reply"),
                                                        QStringLiteral("--answer-in-frame") };
}

void tst_EmulatorProgram::badOptions()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.start(kProgram, arguments);
    // Ending promptly is part of the check: a program that accepted the options and went on
    // running would fail here after 5 s.
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(!process.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(tst_EmulatorProgram)
#include "tst_emulatorprogram.moc"
