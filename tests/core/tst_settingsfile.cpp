#include "alldata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingFileReadsEmpty();
    void roundTrip_data();
    void roundTrip();
    void emptyValueReadsLikeMissing();
    void emptyFileOrKeyTouchesNothing();
    void fileWithoutConfigSection();
    void unwritableFileIsReported();
    void rewritesOfTheSameSizeAreReadBack();
    void foreignFilesTakeNewValues_data();
    void foreignFilesTakeNewValues();
    void oversizedFileIsLeftAlone();
    void defaultPathIsRelativeToWorkingDirectory();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void tst_SettingsFile::init()
{
    QVERIFY(m_dir.isValid());
    static int n = 0;
    m_file = m_dir.filePath(QStringLiteral("translations%1/user.ini").arg(++n));
}

void tst_SettingsFile::missingFileReadsEmpty()
{
    QString value = QStringLiteral("stale");
    QVERIFY(!AllData::readIni(m_file, QStringLiteral("IP"), value));
    QVERIFY(value.isEmpty());
    QVERIFY(!QFile::exists(m_file));
}

void tst_SettingsFile::roundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("IP") << "IP" << "192.168.1.20";
    QTest::newRow("language") << "language" << "1";
    QTest::newRow("Windows path") << "LogoAddress" << "C:\\Windows\\addins\\";
    QTest::newRow("non-ASCII text") << "LogoName" << QString::fromUtf8("标志.png");
}

void tst_SettingsFile::roundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY(AllData::writeIni(m_file, key, value));
    QString read;
    QVERIFY(AllData::readIni(m_file, key, read));
    QCOMPARE(read, value);

    // The file holds it in the config section.
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith("[config]"));
    QVERIFY(text.contains(key.toLatin1() + '='));

    // A second key leaves the first alone.
    QVERIFY(AllData::writeIni(m_file, QStringLiteral("other"), QStringLiteral("x")));
    QVERIFY(AllData::readIni(m_file, key, read));
    QCOMPARE(read, value);
}

void tst_SettingsFile::emptyValueReadsLikeMissing()
{
    QVERIFY(AllData::writeIni(m_file, QStringLiteral("PASSWORD"), QString()));
    QString value;
    QVERIFY(!AllData::readIni(m_file, QStringLiteral("PASSWORD"), value));
    QVERIFY(value.isEmpty());
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("PASSWORD="));
}

void tst_SettingsFile::emptyFileOrKeyTouchesNothing()
{
    QString value = QStringLiteral("stale");
    QVERIFY(!AllData::readIni(QString(), QStringLiteral("IP"), value));
    QVERIFY(value.isEmpty());
    QVERIFY(!AllData::readIni(m_file, QString(), value));
    QVERIFY(!AllData::writeIni(m_file, QString(), QStringLiteral("1")));
    QVERIFY(!AllData::writeIni(QString(), QStringLiteral("IP"), QStringLiteral("1")));
    QVERIFY(!QFile::exists(m_file));
}

void tst_SettingsFile::fileWithoutConfigSection()
{
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[other]\nIP=10.0.0.1\n");
    f.close();
    QString value;
    QVERIFY(!AllData::readIni(m_file, QStringLiteral("IP"), value));
    QVERIFY(value.isEmpty());
}

void tst_SettingsFile::unwritableFileIsReported()
{
    // The settings folder is a plain file, so nothing can be written below it
    // (this holds even for root, unlike file permissions).
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    const QString file = blocker + QStringLiteral("/user.ini");
    QVERIFY(!AllData::writeIni(file, QStringLiteral("IP"), QStringLiteral("10.1.1.1")));
}

// Readers keep what they read while the file keeps its size and time stamp;
// quick rewrites must still be read back, also one that comes back to the
// size a reader saw through a rewrite it did not read. In memory, where a
// rewrite takes well under a millisecond, when the system has such a folder.
void tst_SettingsFile::rewritesOfTheSameSizeAreReadBack()
{
    const QString inMemory = QStringLiteral("/dev/shm");
    QTemporaryDir fast(QFileInfo(inMemory).isWritable() ? inMemory + QStringLiteral("/tst_settingsfile-XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/tst_settingsfile-XXXXXX"));
    QVERIFY(fast.isValid());
    const QString file = fast.filePath(QStringLiteral("user.ini"));
    const QString key = QStringLiteral("language");
    QString read;
    for (int i = 0; i < 40; ++i) {
        const QString value = QString::number(i % 10);
        QVERIFY(AllData::writeIni(file, key, value));
        QVERIFY(AllData::readIni(file, key, read));
        QCOMPARE(read, value);
        const QString next = QString::number((i + 1) % 10);
        QVERIFY(AllData::writeIni(file, key, QStringLiteral("10")));
        QVERIFY(AllData::writeIni(file, key, next));
        QVERIFY(AllData::readIni(file, key, read));
        QCOMPARE(read, next);
    }
}

// What another editor left in the file: each reader still reads what it read
// before, and the file takes new values.
void tst_SettingsFile::foreignFilesTakeNewValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("logoName");

    QTest::newRow("UTF-8 text") << QByteArray("[config]\nLogoName=\xe6\xa0\x87\xe5\xbf\x97.png\n")
                                << QString::fromUtf8("标志.png");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[config]\nLogoName=logo.png\n") << "logo.png";
    QTest::newRow("comment line") << QByteArray("# by hand\n[config]\nLogoName=logo.png\n") << "logo.png";
    QTest::newRow("line without a value") << QByteArray("[config]\nLogoName=logo.png\njunk\n") << "logo.png";
}

void tst_SettingsFile::foreignFilesTakeNewValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, logoName);
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), qint64(text.size()));
    f.close();
    QString read;
    QVERIFY(AllData::readIni(m_file, QStringLiteral("LogoName"), read));
    QCOMPARE(read, logoName);

    for (const char *ip : {"10.0.0.2", "10.0.0.3"}) {
        QVERIFY(AllData::writeIni(m_file, QStringLiteral("IP"), QLatin1String(ip)));
        QVERIFY(AllData::readIni(m_file, QStringLiteral("IP"), read));
        QCOMPARE(read, QLatin1String(ip));
        QVERIFY(AllData::readIni(m_file, QStringLiteral("LogoName"), read));
        QCOMPARE(read, logoName);
    }
}

// Larger than any settings file the console writes: refused whole rather
// than rewritten from its first part.
void tst_SettingsFile::oversizedFileIsLeftAlone()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    const QByteArray big = "[config]\nIP=10.0.0.1\n[other]\nx=" + QByteArray(1024 * 1024, 'x') + "\n";
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(big), qint64(big.size()));
    f.close();
    QVERIFY(!AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.2")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), big);
}

void tst_SettingsFile::defaultPathIsRelativeToWorkingDirectory()
{
    QCOMPARE(AllData::iniFile, QStringLiteral("./translations/user.ini"));
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(AllData::writeIni(AllData::iniFile, QStringLiteral("IP"), QStringLiteral("192.168.1.1")));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("translations/user.ini"))));
    QDir::setCurrent(old);
}

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
