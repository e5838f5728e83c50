#include "alldata.h"
#include "filesizelimit.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// In memory, where a write takes well under a millisecond, when the system
// has such a folder.
QString fastFolder()
{
    const QString inMemory = QStringLiteral("/dev/shm");
    return (QFileInfo(inMemory).isWritable() ? inMemory : QDir::tempPath()) + QStringLiteral("/tst_settingsfile-XXXXXX");
}

// The file as QSettings' own write of one key leaves it, done on a copy
// under a name of its own.
QByteArray plainWrite(const QString &copy, const QByteArray &old, const QString &key, const QString &value)
{
    if (!put(copy, old))
        return QByteArray();
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.setValue(QStringLiteral("config/") + key, value);
        settings.sync();
    }
    return bytesOf(copy);
}

// The test program started again as another program writing the file:
// --writer console|qsettings <file> <key prefix> <count> <start, ms since the epoch>
// writes keys <prefix>0... with values v0... from the start time on, through
// AllData::writeIni or as any QSettings program does, and says "ready" once
// the first is written.
int runWriter(const QStringList &args)
{
    if (args.size() != 5)
        return 2;
    const bool console = args.at(0) == QLatin1String("console");
    const QString file = args.at(1);
    const int count = args.at(3).toInt();
    const qint64 start = args.at(4).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    std::unique_ptr<QSettings> plain;
    if (!console)
        plain = std::make_unique<QSettings>(file, QSettings::IniFormat);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const QString key = args.at(2) + QString::number(i);
        const QString value = QStringLiteral("v%1").arg(i);
        if (console) {
            failed += AllData::writeIni(file, key, value) ? 0 : 1;
        } else {
            plain->setValue(QStringLiteral("config/") + key, value);
            plain->sync();
            failed += plain->status() == QSettings::NoError ? 0 : 1;
        }
        if (i == 0) {
            fputs("ready\n", stdout);
            fflush(stdout);
        }
    }
    return failed == 0 ? 0 : 1;
}

// The test program started again as another program that holds the file open
// with QSettings, as a second console does: --reader <file> <key>. For each
// line it is sent it syncs and answers with the key's value.
int runReader(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    QSettings settings(args.at(0), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString key = QStringLiteral("config/") + args.at(1);
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        settings.sync();
        fputs(settings.value(key).toString().toUtf8().constData(), stdout);
        fputc('\n', stdout);
        fflush(stdout);
    }
    return 0;
}

// Pieces of lines that QSettings reads in odd ways.
const char *const kPieces[] = {
    "[config]", "[General]", "[other]", "[config", "]", "[", "=", "==", "a/=1", "/=2", "IP=1.2.3.4",
    "language=0", "x", "\\", "\"", ";", "# note", "@Variant(\\0)", "@ByteArray(x)", "%U4E2D=3",
    "\\x41=4", " ", "\t", "\r", ",", "a,b", "k = \"q;v\"", "k2=\\\n", "LogoName=\\x6807.png", "=x",
    "[]", "/x=1", "x=2", "!k=3", "/!k=4", "f=@Variant(\\0\\0\\0\\x87\\x7f\\xc0\\0\\0)",
    "general\\x=1", "[%general]", "[%General]", "[GENERAL]", "v=@Variant(\\0\\0\\0\\xb\\0\\0\\0\\0)",
};

// A file of random lines made of those pieces.
QByteArray oddFile(QRandomGenerator &rng)
{
    QByteArray text;
    const int lines = rng.bounded(1, 12);
    for (int i = 0; i < lines; ++i) {
        const int parts = rng.bounded(1, 4);
        for (int j = 0; j < parts; ++j)
            text += kPieces[rng.bounded(int(std::size(kPieces)))];
        text += '\n';
    }
    return text;
}

} // namespace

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
    void oddLinesTakeNewValues_data();
    void oddLinesTakeNewValues();
    void rewritesAsQSettingsDoes();
    void twoWritersKeepEachOthersKeys_data();
    void twoWritersKeepEachOthersKeys();
    void killedWriteLeavesNothing();
    void leftoversOfADeadWriteAreCleared_data();
    void leftoversOfADeadWriteAreCleared();
    void cutAtALineEndIsRefused();
    void fullDisksChangeNothing();
    void fullFileSystemChangesNothing();
    void newFileFollowsTheMask_data();
    void newFileFollowsTheMask();
    void linksAreFollowed();
    void aWriteDoesNotWaitForTheClock_data();
    void aWriteDoesNotWaitForTheClock();
    void quickRewritesAreReadBackElsewhere_data();
    void quickRewritesAreReadBackElsewhere();
    void firstStartDoesNotWaitOnWholeSeconds();
    void defaultPathIsRelativeToWorkingDirectory();

private:
    QProcess *startWriter(const QString &mode, const QString &file, const QString &prefix, int count, qint64 startMs);
    QProcess *startReader(const QString &file, const QString &key);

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
// size a reader saw through a rewrite it did not read. So each write's stamp
// is later than the one before.
void tst_SettingsFile::rewritesOfTheSameSizeAreReadBack()
{
    QTemporaryDir fast(fastFolder());
    QVERIFY(fast.isValid());
    const QString file = fast.filePath(QStringLiteral("user.ini"));
    const QString key = QStringLiteral("language");
    QString read;
    QDateTime stamp;
    const auto write = [&](const QString &value) {
        if (!AllData::writeIni(file, key, value))
            return false;
        const QDateTime next = QFileInfo(file).lastModified();
        const bool later = !stamp.isValid() || next > stamp;
        if (!later)
            qWarning() << "stamp" << next << "after" << stamp;
        stamp = next;
        return later;
    };
    for (int i = 0; i < 40; ++i) {
        const QString value = QString::number(i % 10);
        QVERIFY(write(value));
        QVERIFY(AllData::readIni(file, key, read));
        QCOMPARE(read, value);
        const QString next = QString::number((i + 1) % 10);
        QVERIFY(write(QStringLiteral("10")));
        QVERIFY(write(next));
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

// Lines QSettings reads as keys value() cannot return, or not as keys at all:
// the write succeeds, the file comes out as QSettings' own write makes it,
// and every other key keeps its value.
void tst_SettingsFile::oddLinesTakeNewValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("equals signs before the section") << QByteArray("==========\n[config]\nIP=127.0.0.1\nlanguage=1\n");
    QTest::newRow("a key without a name") << QByteArray("[config]\n= 5\nlanguage=1\n");
    QTest::newRow("a key ending in a slash") << QByteArray("[config]\na/=1\nlanguage=1\n");
    QTest::newRow("a key of slashes") << QByteArray("[config]\nlanguage=1\n//=1\n");
    QTest::newRow("a section left open") << QByteArray("[other\nx=1\n[config]\nlanguage=1\n");
    QTest::newRow("a value that is not one") << QByteArray("[config]\nlanguage=1\nv=@Variant(junk)\n");
    // QSettings writes "[%General]" and reads "General/x" back.
    QTest::newRow("a general section in lower case") << QByteArray("[%general]\nx=1\n[config]\nlanguage=1\n");
    // Written as "@Invalid()".
    QTest::newRow("an empty list") << QByteArray("[config]\nlanguage=1\nv=@Variant(\\0\\0\\0\\xb\\0\\0\\0\\0)\n");
}

void tst_SettingsFile::oddLinesTakeNewValues()
{
    QFETCH(QByteArray, text);
    QVERIFY(put(m_file, text));
    const QByteArray expected =
        plainWrite(m_dir.filePath(QStringLiteral("plain-%1.ini").arg(QTest::currentDataTag())), text,
                   QStringLiteral("IP"), QStringLiteral("10.0.0.7"));
    QVERIFY(!expected.isEmpty());

    QVERIFY(AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.7")));
    QCOMPARE(bytesOf(m_file), expected);
    QString read;
    QVERIFY(AllData::readIni(m_file, QStringLiteral("IP"), read));
    QCOMPARE(read, QStringLiteral("10.0.0.7"));
    QVERIFY(AllData::readIni(m_file, QStringLiteral("language"), read));
    QCOMPARE(read, QStringLiteral("1"));
    // And the next write too.
    QVERIFY(AllData::writeIni(m_file, QStringLiteral("language"), QStringLiteral("0")));
    QVERIFY(AllData::readIni(m_file, QStringLiteral("language"), read));
    QCOMPARE(read, QStringLiteral("0"));
}

// Files of random odd lines: whatever QSettings makes of them, the write
// succeeds and leaves the bytes QSettings' own write leaves.
void tst_SettingsFile::rewritesAsQSettingsDoes()
{
    QTemporaryDir fast(fastFolder());
    QVERIFY(fast.isValid());
    QRandomGenerator rng(qEnvironmentVariableIntValue("SETTINGS_SEED") + 4101);
    for (int round = 0; round < 300; ++round) {
        const QByteArray text = oddFile(rng);
        const QString key = rng.bounded(2) ? QStringLiteral("IP") : QStringLiteral("language");
        const QString value = rng.bounded(2) ? QStringLiteral("10.0.0.%1").arg(round) : QString::fromUtf8("标志");
        const QString file = fast.filePath(QStringLiteral("%1/user.ini").arg(round));
        QVERIFY(put(file, text));
        const QByteArray expected = plainWrite(fast.filePath(QStringLiteral("plain-%1.ini").arg(round)), text, key, value);
        QVERIFY2(AllData::writeIni(file, key, value), text.constData());
        QVERIFY2(bytesOf(file) == expected, text.constData());
        QString read;
        AllData::readIni(file, key, read);
        QCOMPARE(read, value);
    }
}

QProcess *tst_SettingsFile::startWriter(const QString &mode, const QString &file, const QString &prefix, int count,
                                        qint64 startMs)
{
    auto *child = new QProcess(this);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), mode, file, prefix, QString::number(count), QString::number(startMs)});
    return child;
}

QProcess *tst_SettingsFile::startReader(const QString &file, const QString &key)
{
    auto *child = new QProcess(this);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reader"), file, key});
    return child;
}

// Two programs write different keys at the same moment: each waits for the
// other's write and reads the file afresh, so no key is lost.
void tst_SettingsFile::twoWritersKeepEachOthersKeys_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("throughLinks");
    QTest::newRow("two consoles") << "console" << false;
    QTest::newRow("the console and a QSettings program") << "qsettings" << false;
    // Each started in a folder of its own whose file links to one file.
    QTest::newRow("two consoles through two links") << "console" << true;
}

void tst_SettingsFile::twoWritersKeepEachOthersKeys()
{
    QFETCH(QString, other);
    QFETCH(bool, throughLinks);
    constexpr int count = 30;
    QString fileA = m_file;
    QString fileB = m_file;
    if (throughLinks) {
        QVERIFY(put(m_file, "[config]\nPASSWORD=verifier\n"));
        fileA = m_dir.filePath(QStringLiteral("linkA/user.ini"));
        fileB = m_dir.filePath(QStringLiteral("linkB/user.ini"));
        for (const QString &link : {fileA, fileB}) {
            QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
            QVERIFY(QFile::link(m_file, link));
        }
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
    std::unique_ptr<QProcess> a(startWriter(QStringLiteral("console"), fileA, QStringLiteral("a"), count, start));
    std::unique_ptr<QProcess> b(startWriter(other, fileB, QStringLiteral("b"), count, start));
    for (QProcess *child : {a.get(), b.get()}) {
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    QString read;
    for (const char *prefix : {"a", "b"}) {
        for (int i = 0; i < count; ++i) {
            const QString key = QLatin1String(prefix) + QString::number(i);
            QVERIFY2(AllData::readIni(m_file, key, read), qPrintable(key));
            QCOMPARE(read, QStringLiteral("v%1").arg(i));
        }
    }
    if (throughLinks) {
        QVERIFY(AllData::readIni(m_file, QStringLiteral("PASSWORD"), read));
        QCOMPARE(read, QStringLiteral("verifier"));
        QVERIFY(QFileInfo(fileA).isSymLink() && QFileInfo(fileB).isSymLink());
    }
}

// A write killed at any moment leaves the file whole; what it left beside
// the file, the next write clears.
void tst_SettingsFile::killedWriteLeavesNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("killed/user.ini"));
    QVERIFY(AllData::writeIni(file, QStringLiteral("PASSWORD"), QStringLiteral("verifier")));
    QRandomGenerator rng(38);
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<QProcess> child(startWriter(QStringLiteral("console"), file, QStringLiteral("k"), 100000, 0));
        QVERIFY(child->waitForReadyRead(10000));
        QThread::usleep(rng.bounded(15000));
        child->kill();
        QVERIFY(child->waitForFinished(10000));
        QString read;
        QVERIFY(AllData::readIni(file, QStringLiteral("PASSWORD"), read));
        QCOMPARE(read, QStringLiteral("verifier"));
    }
    QVERIFY(AllData::writeIni(file, QStringLiteral("language"), QStringLiteral("1")));
    const QStringList left = QFileInfo(file).absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                     | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList{QStringLiteral("user.ini")});
}

// What a write killed at its worst moments leaves: its lock file (or the lock
// of a stale lock's removal) made but not yet filled, which QLockFile alone
// would take for a live lock for half a minute, and its scratch copies. The next write clears them, and nothing of
// the user's.
void tst_SettingsFile::leftoversOfADeadWriteAreCleared_data()
{
    QTest::addColumn<QStringList>("left");
    const QStringList copies{"user.ini.write-AbC123", "user.ini.write-AbC123.lock", "user.ini.write-AbC123.x1Y2z3"};
    QTest::newRow("its lock, empty") << QStringList{"user.ini.lock"} + copies;
    QTest::newRow("its lock and the removers' lock, empty") << QStringList{"user.ini.lock", "user.ini.lock.rmlock"};
    QTest::newRow("the removers' lock alone") << QStringList{"user.ini.lock.rmlock"};
}

void tst_SettingsFile::leftoversOfADeadWriteAreCleared()
{
    QFETCH(QStringList, left);
    QVERIFY(AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.1")));
    const QDir dir = QFileInfo(m_file).absoluteDir();
    const QStringList users{"user.ini", "user.ini.backup", "user.ini.write"};
    for (const QString &name : left + users.mid(1)) {
        const bool lockFile = name.contains(QLatin1String(".lock"));
        QVERIFY(put(dir.filePath(name), lockFile ? QByteArray() : QByteArray("[config]\nIP=1.1.1.1\n")));
        QFile made(dir.filePath(name));
        QVERIFY(made.open(QIODevice::ReadOnly));
        QVERIFY(made.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.2")));
    // Not the half minute after which QLockFile would take it for stale.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden | QDir::System), users);
    QString read;
    QVERIFY(AllData::readIni(m_file, QStringLiteral("IP"), read));
    QCOMPARE(read, QStringLiteral("10.0.0.2"));
}

// The disk takes the new file up to a line end, and what it leaves out is a
// line no reader reads ("z/=1" is written as "z\\=1"): a cut file all the
// same, refused, and the old one stays.
void tst_SettingsFile::cutAtALineEndIsRefused()
{
    const QByteArray old = "[config]\nLogoAddress=" + QByteArray(1000, 'x') + "\nz/=1\n";
    QVERIFY(put(m_file, old));
    const QByteArray whole =
        plainWrite(m_dir.filePath(QStringLiteral("plain-cut.ini")), old, QStringLiteral("IP"), QStringLiteral("10.0.0.9"));
    const QByteArray lastLine = "z\\=1\n";
    QVERIFY(whole.endsWith(lastLine));
    {
        FileSizeLimit limit(rlim_t(whole.size() - lastLine.size()));
        QVERIFY(limit.active);
        QVERIFY(!AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.9")));
    }
    QCOMPARE(bytesOf(m_file), old);
    QCOMPARE(QFileInfo(m_file).absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("user.ini")});
}

// Disks full at any point of the write (the file, the lock or a scratch copy
// cannot grow past it): a write either leaves the file QSettings' own write
// makes, or fails and leaves the old one, with nothing beside it.
void tst_SettingsFile::fullDisksChangeNothing()
{
    QTemporaryDir fast(fastFolder());
    QVERIFY(fast.isValid());
    QRandomGenerator rng(qEnvironmentVariableIntValue("SETTINGS_SEED") + 38);
    int written = 0;
    for (int round = 0; round < 200; ++round) {
        const QByteArray old = "[config]\nLogoAddress=" + QByteArray(rng.bounded(400), 'x') + '\n' + oddFile(rng);
        const QString file = fast.filePath(QStringLiteral("%1/user.ini").arg(round));
        QVERIFY(put(file, old));
        const QString value = QStringLiteral("10.0.0.%1").arg(round);
        const QByteArray whole = plainWrite(fast.filePath(QStringLiteral("plain-%1.ini").arg(round)), old,
                                            QStringLiteral("IP"), value);
        bool done = false;
        {
            FileSizeLimit limit(rlim_t(rng.bounded(whole.size() + 40)));
            QVERIFY(limit.active);
            done = AllData::writeIni(file, QStringLiteral("IP"), value);
        }
        QVERIFY2(bytesOf(file) == (done ? whole : old), old.constData());
        QCOMPARE(QFileInfo(file).absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("user.ini")});
        written += done ? 1 : 0;
    }
    // Some limits were above the whole file.
    QVERIFY(written > 0);
}

namespace {

// A small file system in memory, mounted for the life of the object where
// the process may mount one (as root).
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &at) : path(QFile::encodeName(at))
    {
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted = false;

private:
    QByteArray path;
};

// Fills the file system to the last byte, then gives back `pages` pages.
bool fillLeaving(const QString &ballast, int pages)
{
    QFile f(ballast);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'b');
    while (f.write(page) == page.size()) {
    }
    const qint64 size = f.size();
    return f.resize(qMax<qint64>(0, size - qint64(pages) * page.size()));
}

} // namespace

// A file system full at every level of free room: the disk cuts the new
// text at a page edge, here just after a line feed, the same way each time
// QSettings makes it. A write leaves the whole new file or the old one.
void tst_SettingsFile::fullFileSystemChangesNothing()
{
    const QString at = m_dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(at));
    SmallFileSystem fs(at);
    if (!fs.mounted)
        QSKIP("no file system can be mounted here");
    const QByteArray head = "[config]\nIP=10.0.0.9\nLogoAddress=";
    const QByteArray old = "[config]\nLogoAddress=" + QByteArray(4095 - head.size(), 'x') + "\nlanguage=1\n";
    const QByteArray whole =
        plainWrite(m_dir.filePath(QStringLiteral("plain-small.ini")), old, QStringLiteral("IP"), QStringLiteral("10.0.0.9"));
    QVERIFY(whole.size() > 4096 && whole.at(4095) == '\n');
    QDir dir(at);
    const QString file = dir.filePath(QStringLiteral("user.ini"));
    int written = 0;
    for (int pages = 0; pages <= 12; ++pages) {
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY(dir.remove(name));
        QVERIFY(put(file, old));
        QVERIFY(fillLeaving(dir.filePath(QStringLiteral("ballast")), pages));
        const bool done = AllData::writeIni(file, QStringLiteral("IP"), QStringLiteral("10.0.0.9"));
        QVERIFY2(bytesOf(file) == (done ? whole : old), qPrintable(QStringLiteral("%1 pages free").arg(pages)));
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QStringLiteral("ballast"), QStringLiteral("user.ini")}));
        written += done ? 1 : 0;
    }
    // Both ends were reached: refused when full, written with room.
    QVERIFY(written > 0 && written < 13);
}

// A file the write makes gets the permissions QSettings would give it.
void tst_SettingsFile::newFileFollowsTheMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("022") << 022;
    QTest::newRow("077") << 077;
    QTest::newRow("002") << 002;
}

void tst_SettingsFile::newFileFollowsTheMask()
{
    QFETCH(int, mask);
    const QString plain = m_dir.filePath(QStringLiteral("mask-%1/plain.ini").arg(mask));
    QVERIFY(QDir().mkpath(QFileInfo(plain).absolutePath()));
    const mode_t saved = ::umask(mode_t(mask));
    {
        QSettings settings(plain, QSettings::IniFormat);
        settings.setValue(QStringLiteral("config/IP"), QStringLiteral("10.0.0.3"));
    }
    const bool done = AllData::writeIni(m_file, QStringLiteral("IP"), QStringLiteral("10.0.0.3"));
    ::umask(saved);
    QVERIFY(done);
    const auto mode = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QCOMPARE(QString::number(mode(m_file), 8), QString::number(mode(plain), 8));
    QCOMPARE(mode(m_file), (0666 & ~mask) | 0600);
}

// Through a chain of links the file they lead to is rewritten; the links stay.
void tst_SettingsFile::linksAreFollowed()
{
    const QDir dir(m_dir.filePath(QStringLiteral("chain")));
    QVERIFY(put(dir.filePath(QStringLiteral("real.ini")), "[config]\nlanguage=1\n"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.ini")), dir.filePath(QStringLiteral("mid.ini"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("mid.ini")), dir.filePath(QStringLiteral("user.ini"))));
    QVERIFY(AllData::writeIni(dir.filePath(QStringLiteral("user.ini")), QStringLiteral("IP"), QStringLiteral("10.0.0.5")));
    for (const char *link : {"user.ini", "mid.ini"})
        QVERIFY2(QFileInfo(dir.filePath(QLatin1String(link))).isSymLink(), link);
    QString read;
    QVERIFY(AllData::readIni(dir.filePath(QStringLiteral("real.ini")), QStringLiteral("IP"), read));
    QCOMPARE(read, QStringLiteral("10.0.0.5"));
    QVERIFY(AllData::readIni(dir.filePath(QStringLiteral("real.ini")), QStringLiteral("language"), read));
    QCOMPARE(read, QStringLiteral("1"));
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("mid.ini"), QStringLiteral("real.ini"), QStringLiteral("user.ini")}));
}

namespace {

// Runs a system tool with its output silenced (mkfs warns about small
// inodes); false when it is missing or fails.
bool runTool(const QString &name, const QStringList &args)
{
    QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        return false;
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, args);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A small ext4 file system whose 128-byte inodes keep whole seconds, as ext3
// and HFS+ do, on an image in memory, mounted for the life of the object
// where the process may make and mount one (as root).
class WholeSecondFileSystem
{
public:
    WholeSecondFileSystem() : room(fastFolder())
    {
        const QString image = room.filePath(QStringLiteral("image"));
        path = room.filePath(QStringLiteral("mounted"));
        QFile made(image);
        mounted = ::geteuid() == 0 && room.isValid() && QDir().mkpath(path) && made.open(QIODevice::WriteOnly)
                  && made.resize(8 << 20)
                  && runTool(QStringLiteral("mkfs.ext4"), {"-q", "-F", "-I", "128", "-O", "^has_journal", image})
                  && runTool(QStringLiteral("mount"), {"-o", "loop", image, path});
    }
    ~WholeSecondFileSystem()
    {
        const QByteArray at = QFile::encodeName(path);
        if (mounted && ::umount2(at.constData(), 0) != 0)
            ::umount2(at.constData(), MNT_DETACH);
    }
    WholeSecondFileSystem(const WholeSecondFileSystem &) = delete;
    WholeSecondFileSystem &operator=(const WholeSecondFileSystem &) = delete;

    // A stamp half a second past a second reads back as that second.
    bool keepsWholeSeconds() const
    {
        const QString probe = QDir(path).filePath(QStringLiteral("probe"));
        const QDateTime second = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        bool set = false;
        {
            QFile f(probe);
            set = f.open(QIODevice::WriteOnly) && f.setFileTime(second.addMSecs(500), QFileDevice::FileModificationTime);
        }
        const bool whole = set && QFileInfo(probe).lastModified() == second;
        QFile::remove(probe);
        return whole;
    }

    bool mounted = false;
    QString path;

private:
    QTemporaryDir room;
};

// The reader's answer to one question, bounded in time.
QString ask(QProcess &reader)
{
    reader.write("?\n");
    reader.waitForBytesWritten(10000);
    const QDeadlineTimer deadline(10000);
    while (!reader.canReadLine() && reader.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return reader.canReadLine() ? QString::fromUtf8(reader.readLine()).trimmed() : QStringLiteral("(no answer)");
}

} // namespace

// Wherever the old stamp is, a write does not wait for the clock to pass it,
// and the value is read back at once. A stamp as far ahead as a burst of our
// quick writes leaves it goes on from there; one far ahead was not set by us,
// and the new stamp comes back to the clock.
void tst_SettingsFile::aWriteDoesNotWaitForTheClock_data()
{
    QTest::addColumn<qint64>("aheadMs");
    QTest::newRow("old stamp now") << qint64(0);
    QTest::newRow("a moment ahead") << qint64(300);
    // As a file system keeping whole seconds leaves a second quick write.
    QTest::newRow("most of a second ahead") << qint64(900);
    QTest::newRow("most of two seconds ahead") << qint64(1900);
    // Five quick writes on FAT.
    QTest::newRow("ten seconds ahead") << qint64(10 * 1000);
    QTest::newRow("an hour ahead") << qint64(3600 * 1000);
}

void tst_SettingsFile::aWriteDoesNotWaitForTheClock()
{
    QFETCH(qint64, aheadMs);
    QTemporaryDir fast(fastFolder());
    QVERIFY(fast.isValid());
    const QString file = fast.filePath(QStringLiteral("user.ini"));
    const QString key = QStringLiteral("language");
    QVERIFY(AllData::writeIni(file, key, QStringLiteral("0")));
    const QDateTime old = QDateTime::currentDateTime().addMSecs(aheadMs);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QString read;
    QVERIFY(AllData::readIni(file, key, read));
    QCOMPARE(read, QStringLiteral("0"));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(AllData::writeIni(file, key, QStringLiteral("1")));
    const qint64 elapsed = clock.elapsed();
    const QDateTime stamp = QFileInfo(file).lastModified();
    // A write takes milliseconds; waiting for the clock would take the 0.9 s
    // or more the stamp is ahead.
    QVERIFY2(elapsed < 600, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY(AllData::readIni(file, key, read));
    QCOMPARE(read, QStringLiteral("1"));
    const QString stamps = stamp.toString(Qt::ISODateWithMs) + QStringLiteral(" after ") + old.toString(Qt::ISODateWithMs);
    if (aheadMs < 60 * 1000)
        QVERIFY2(stamp > old, qPrintable(stamps));
    else
        QVERIFY2(stamp <= QDateTime::currentDateTime(), qPrintable(stamps));
}

// Quick writes of values of one size, on a file system with fine stamps and
// on one keeping whole seconds: each is read back at once, in this process
// and by another program holding the file open, also after a write the
// readers did not look at. None waits for the clock.
void tst_SettingsFile::quickRewritesAreReadBackElsewhere_data()
{
    QTest::addColumn<bool>("wholeSeconds");
    QTest::newRow("fine stamps") << false;
    QTest::newRow("whole seconds") << true;
}

void tst_SettingsFile::quickRewritesAreReadBackElsewhere()
{
    QFETCH(bool, wholeSeconds);
    QTemporaryDir fast(fastFolder());
    QVERIFY(fast.isValid());
    QString folder = fast.path();
    std::unique_ptr<WholeSecondFileSystem> fs;
    if (wholeSeconds) {
        fs = std::make_unique<WholeSecondFileSystem>();
        if (!fs->mounted)
            QSKIP("no file system can be made and mounted here");
        QVERIFY(fs->keepsWholeSeconds());
        folder = fs->path;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("translations/user.ini"));
    const QString key = QStringLiteral("language");
    QVERIFY(AllData::writeIni(file, QStringLiteral("IP"), QStringLiteral("10.0.0.1")));
    std::unique_ptr<QProcess> reader(startReader(file, key));
    QCOMPARE(ask(*reader), QString());

    QElapsedTimer clock;
    clock.start();
    // The readers look again after one to five writes, each of the size they
    // saw last.
    const QList<int> looks{0, 1, 3, 6, 10, 15};
    for (int i = 0; i <= looks.last(); ++i) {
        const QString value = QString::number(i % 10);
        QVERIFY(AllData::writeIni(file, key, value));
        if (!looks.contains(i))
            continue;
        QString read;
        QVERIFY(AllData::readIni(file, key, read));
        QCOMPARE(read, value);
        QCOMPARE(ask(*reader), value);
    }
    // Waiting for the clock takes most of a second a write on whole seconds.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    reader->closeWriteChannel();
    QVERIFY(reader->waitForFinished(10000));
    QCOMPARE(reader->exitCode(), 0);
}

// The console's first start writes three keys back to back. On a file system
// keeping whole seconds they do not wait for the clock to turn a second.
void tst_SettingsFile::firstStartDoesNotWaitOnWholeSeconds()
{
    WholeSecondFileSystem fs;
    if (!fs.mounted)
        QSKIP("no file system can be made and mounted here");
    QVERIFY(fs.keepsWholeSeconds());
    const QString file = QDir(fs.path).filePath(QStringLiteral("translations/user.ini"));
    const QList<QPair<QString, QString>> keys{{QStringLiteral("LogoAddress"), QStringLiteral("C:\\Windows\\addins\\")},
                                              {QStringLiteral("LogoName"), QStringLiteral("logo.png")},
                                              {QStringLiteral("language"), QStringLiteral("0")}};
    // Just past the turn of a second, the next is furthest away.
    QThread::msleep(ulong(1000 - QDateTime::currentMSecsSinceEpoch() % 1000 + 5));
    QElapsedTimer clock;
    clock.start();
    for (const auto &key : keys)
        QVERIFY(AllData::writeIni(file, key.first, key.second));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QString read;
    for (const auto &key : keys) {
        QVERIFY(AllData::readIni(file, key.first, read));
        QCOMPARE(read, key.second);
    }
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

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(app.arguments().mid(2));
    if (argc > 1 && qstrcmp(argv[1], "--reader") == 0)
        return runReader(app.arguments().mid(2));
    tst_SettingsFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsfile.moc"
