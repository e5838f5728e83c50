#include "alldata.h"
#include "logging.h"
#include "regularfile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

const QString AllData::iniFile = QStringLiteral("./translations/user.ini");

namespace {

// Far above any settings file this console writes.
constexpr qint64 kMaxIniSize = 1024 * 1024;
// A writer holds the file's lock for milliseconds; one that died leaves a
// lock the next taker clears.
constexpr int kLockWaitMs = 10000;
// Its maker fills a lock file within microseconds of making it.
constexpr qint64 kEmptyLockDeadMs = 3000;
// The time stamp steps of the file systems the file may live on: most keep
// far less than a millisecond, exFAT 10 ms, ext3 and HFS+ a second, FAT 2 s.
constexpr qint64 kStampStepsMs[] = {1, 10, 1000, 2000};
// Each quick write moves the stamp a step on (2 s on FAT), so a burst of ours
// leaves it seconds ahead of the clock; further ahead, we did not set it.
constexpr qint64 kForeignAheadMs = 60 * 1000;

// False for a file that cannot be read or is larger than any settings file.
bool readWhole(const QString &path, QByteArray &bytes)
{
    return readRegularFile(path, kMaxIniSize + 1, bytes) && bytes.size() <= kMaxIniSize;
}

// False when the disk would not take the bytes.
bool fill(QTemporaryFile &file, const QByteArray &bytes, bool durable)
{
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || (durable && !syncToDisk(file)))
        return false;
    file.close();
    return true;
}

// The file a name leads to, through every link, as QSaveFile follows them;
// the name itself when the links go round in a loop.
QFileInfo linkedFile(const QString &name)
{
    const QFileInfo named(QFileInfo(name).absoluteFilePath());
    QFileInfo file = named;
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? named : file;
}

// The copies a write makes beside the file all start with this; a write that
// died left them, and only a writer holding the file's lock makes them.
QString scratchPrefix(const QFileInfo &place)
{
    return place.fileName() + QStringLiteral(".write-");
}

void removeScratchCopies(const QFileInfo &place)
{
    const QDir dir = place.absoluteDir();
    const QString prefix = scratchPrefix(place);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(prefix))
            QFile::remove(entry.absoluteFilePath());
    }
}

// QSettings' own write of the key over what it reads of the old file, made
// on a copy: read as every reader reads the file, written without a codec,
// as the file always was, anything beyond ASCII escaped. Every line is
// parsed before the codec goes. Empty when it could not be made.
QByteArray rewritten(const QString &scratchName, const QByteArray &old, const QString &key, const QString &value)
{
    QTemporaryFile scratch(scratchName);
    if (!fill(scratch, old, false))
        return QByteArray();
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.allKeys();
        settings.setIniCodec(static_cast<QTextCodec *>(nullptr));
        settings.setValue(QStringLiteral("config/") + key, value);
        settings.sync();
        // A line it could not parse leaves a format error, which says
        // nothing about the write.
        if (settings.status() == QSettings::AccessError)
            return QByteArray();
    }
    QByteArray text;
    if (!readWhole(scratch.fileName(), text))
        return QByteArray();
    return text;
}

// QSettings cuts its file, and says nothing, when the disk fails its last
// flush. A cut text ends short of its last line feed, or differs from a
// second making (with less room left), or ends where the process may write
// no further.
bool cut(const QByteArray &text, const QByteArray &again)
{
    if (!text.endsWith('\n') || text != again)
        return true;
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(text.size()) >= limit.rlim_cur)
        return true;
#endif
    return false;
}

#ifdef Q_OS_UNIX
// The mode QSettings gives a file it makes: read and write for all that the
// process's mask leaves, and always for the owner.
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint read = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(read);
                break;
            }
        }
    }
    return (0666 & ~mask) | 0600;
}
#endif

// Puts the checked copy in place of the file, with the file's permissions or
// those QSettings gives a new one.
bool putInPlace(QTemporaryFile &copy, const QFileInfo &place, const QByteArray &text)
{
#ifdef Q_OS_UNIX
    Q_UNUSED(text)
    const QByteArray from = QFile::encodeName(copy.fileName());
    const QByteArray to = QFile::encodeName(place.absoluteFilePath());
    struct stat old;
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 0777) : newFileMode();
    if (::chmod(from.constData(), mode) != 0 || std::rename(from.constData(), to.constData()) != 0) {
        KT_WARN() << "cannot put in place" << place.absoluteFilePath() << std::strerror(errno);
        return false;
    }
    copy.setAutoRemove(false);
    return true;
#else
    Q_UNUSED(copy)
    return writeFileWhole(place.absoluteFilePath(), text);
#endif
}

// QSettings readers, in this process and in others, keep what they parsed
// while the file keeps its size and time stamp: the new file's stamp must be
// later than the old one's, and so than any the file had. Where the clock has
// not passed the old stamp, the stamp goes a step past it at once; a burst of
// writes on a file system with coarse stamps runs it ahead of the clock.
void stampAfter(const QString &file, const QDateTime &before)
{
    const QDateTime written = QFileInfo(file).lastModified();
    // Far ahead of the clock, the old stamp came from a clock put back or a
    // file copied with its stamp: the new one differs from it as it is.
    if (written > before || written.msecsTo(before) > kForeignAheadMs)
        return;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        for (const qint64 stepMs : kStampStepsMs) {
            if (!f.setFileTime(before.addMSecs(stepMs), QFileDevice::FileModificationTime))
                break;
            if (QFileInfo(file).lastModified() > before)
                return;
        }
    }
    KT_WARN() << "settings file time stamp not advanced:" << file;
}

// Made by a writer killed between making the lock file and filling it: empty,
// some seconds old, and held by nobody (which QLockFile's removal checks).
// QLockFile takes such a file for a live lock for half a minute.
bool deadEmptyLock(const QString &name)
{
    const QFileInfo held(name);
    return held.exists() && held.size() == 0
           && held.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockDeadMs;
}

// The lock QSettings takes to write the file, so that each writer reads what
// the one before wrote. A dead empty lock is cleared by QLockFile's own
// removal, under its removers' lock; a removers' lock left empty the same
// way is cleared first, and any left behind once the lock is taken.
bool takeLock(QLockFile &lock, const QString &name)
{
    const QString removersName = name + QStringLiteral(".rmlock");
    QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(100)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) {
            KT_WARN() << "settings file is locked:" << name << int(lock.error());
            return false;
        }
        QLockFile removing(removersName);
        if (deadEmptyLock(removersName))
            removing.removeStaleLockFile();
        if (removing.tryLock(0) && deadEmptyLock(name))
            lock.removeStaleLockFile();
    }
    // Only a removers' lock that nobody holds goes.
    if (QFileInfo::exists(removersName))
        QLockFile(removersName).removeStaleLockFile();
    return true;
}

} // namespace

bool AllData::readIni(const QString &file, const QString &key, QString &value)
{
    value.clear();
    if (file.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    value = settings.value(QStringLiteral("config/") + key).toString();
    return !value.isEmpty();
}

// QSettings writes through a QSaveFile whose failed last flush it does not
// notice: on a full disk it reports success and leaves the file cut, the
// password entry with it. So, under the lock every QSettings writer of the
// file takes, QSettings makes the new file twice from copies of the old one
// read afresh, and only a text that is whole goes in place, by a copy of our
// own.
bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    const QFileInfo named(QFileInfo(file).absoluteFilePath());
    if (!QDir().mkpath(named.absolutePath()))
        return false;
    QFileInfo place = linkedFile(file);
    // QSettings locks the name it was given; a console reaching the file
    // through another link locks that one, so the file's own is taken too.
    const QString lockName = named.absoluteFilePath() + QStringLiteral(".lock");
    const QString placeLockName = place.absoluteFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockName);
    QLockFile placeLock(placeLockName);
    if (!takeLock(lock, lockName) || (placeLockName != lockName && !takeLock(placeLock, placeLockName)))
        return false;
    // Read afresh: the writer before may have made or replaced it.
    place.refresh();
    removeScratchCopies(place);
    QByteArray old;
    if (place.exists()
        && (!place.isFile() || !place.isReadable() || !place.isWritable() || !readWhole(place.absoluteFilePath(), old))) {
        KT_WARN() << "settings file cannot be read:" << file;
        return false;
    }
    const QDateTime before = place.lastModified();

    const QString scratchName = place.absoluteDir().filePath(scratchPrefix(place) + QStringLiteral("XXXXXX"));
    const QByteArray text = rewritten(scratchName, old, key, value);
    // The copy stays while QSettings makes the text again: on a disk that cut
    // the first, the second has less room and comes out shorter.
    QTemporaryFile copy(scratchName);
    if (!fill(copy, text, true) || cut(text, rewritten(scratchName, old, key, value))) {
        KT_WARN() << "settings file could not be written whole:" << file;
        return false;
    }
    QString readBack;
    {
        QSettings settings(copy.fileName(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        readBack = settings.value(QStringLiteral("config/") + key).toString();
    }
    if (readBack != value) {
        KT_WARN() << "settings file does not take the value:" << file;
        return false;
    }
    if (!putInPlace(copy, place, text))
        return false;
    if (before.isValid())
        stampAfter(place.absoluteFilePath(), before);
    return true;
}
