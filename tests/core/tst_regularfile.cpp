/*
 * Checks what readRegularFile returns and what it leaves in the caller's buffer for different
 * kinds of path. Qt Test runs read once per row of read_data; each run builds the path its row's
 * kind names in a fresh temporary folder, then compares flag and bytes. The FIFO has a test of its
 * own, since it also asks FifoWatch whether the pipe was opened and bounds the time taken.
 */
#include "fifowatch.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

// Reading a picked file: only a regular file is read, and only up to the
// limit; a FIFO or a device is refused without being opened.
class tst_RegularFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void fifoIsNotOpened();
};

void tst_RegularFile::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("read");

    const QByteArray text("0123456789");
    QTest::newRow("shorter than the limit") << "file" << text << 11 << true << text;
    QTest::newRow("as long as the limit") << "file" << text << 10 << true << text;
    // Cutting is not a failure: ten bytes with a limit of 4 give true and "0123".
    QTest::newRow("longer: the limit's bytes") << "file" << text << 4 << true << QByteArray("0123");
    QTest::newRow("empty file") << "file" << QByteArray() << 4 << true << QByteArray();
    QTest::newRow("link to a file") << "link to file" << text << 11 << true << text;
    QTest::newRow("missing") << "missing" << QByteArray() << 4 << false << QByteArray();
    QTest::newRow("folder") << "folder" << QByteArray() << 4 << false << QByteArray();
    // /dev/zero never runs out, so reading it would yield four zero bytes; the link must be judged
    // by its target.
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << QByteArray() << 4 << false << QByteArray();
    // Reads as empty, just like the empty file above, so only the flag tells the two apart.
    QTest::newRow("/dev/null") << "/dev/null" << QByteArray() << 4 << false << QByteArray();
    QTest::newRow("broken link") << "broken link" << QByteArray() << 4 << false << QByteArray();
}

void tst_RegularFile::read()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, limit);
    QFETCH(bool, ok);
    QFETCH(QByteArray, read);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    // Nothing exists here yet; "missing" matches no branch below and relies on that.
    QString path = dir.filePath(QStringLiteral("picked"));
    if (kind == QLatin1String("file") || kind == QLatin1String("link to file")) {
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
        f.close();
        if (kind == QLatin1String("file"))
            path = data;
        else
            QVERIFY(QFile::link(data, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("picked")));
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("/dev/null")) {
        path = kind;
    } else if (kind == QLatin1String("broken link")) {
        // data is not created in this branch, so the link leads nowhere.
        QVERIFY(QFile::link(data, path));
    }

    // Filled beforehand so that a refusal, or an empty file, must be seen to clear it.
    QByteArray bytes("left over");
    QCOMPARE(readRegularFile(path, limit, bytes), ok);
    QCOMPARE(bytes, read);
}

void tst_RegularFile::fifoIsNotOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pipe"));
    FifoWatch fifo(path);
    QVERIFY(fifo.isMade());
    QByteArray bytes("left over");
    // A plain blocking open of a FIFO waits for a writer, so a slow return counts as failure too.
    const auto start = std::chrono::steady_clock::now();
    QVERIFY(!readRegularFile(path, 100, bytes));
    QVERIFY(bytes.isEmpty());
    QVERIFY(!fifo.wasOpened());
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(1));
}

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_regularfile.moc"
