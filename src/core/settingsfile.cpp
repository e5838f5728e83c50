#include "alldata.h"
#include "logging.h"
#include "regularfile.h"

#include <QDataStream>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

const QString AllData::iniFile = QStringLiteral("./translations/user.ini");

namespace {

// Far above any settings file this console writes.
constexpr qint64 kMaxIniSize = 1024 * 1024;
// A writer holds the file's lock for milliseconds; one that died leaves a
// lock the next taker clears at once.
constexpr int kLockWaitMs = 5000;
// Its maker fills a lock file within microseconds of making it.
constexpr qint64 kEmptyLockDeadMs = 1000;
// The coarsest time stamp of a file system the file may live on (FAT).
constexpr qint64 kMaxStampStepMs = 2000;

// What a reader can read of what QSettings holds: keys value() cannot return
// (from lines such as "=x" or "a/=1") are left out; QSettings writes some of
// them in forms it does not read back.
QVariantMap readable(const QSettings &settings)
{
    QVariantMap map;
    for (const QString &key : settings.allKeys()) {
        if (!key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
            && !key.contains(QLatin1String("//")))
            map.insert(key, settings.value(key));
    }
    return map;
}

// What QSettings' write of what it holds must keep: all a reader can read
// but a key with a twin, as "/x" (of a section without a name) is written on
// the line of "x".
QVariantMap toKeep(const QSettings &settings)
{
    QVariantMap map = readable(settings);
    for (const QString &key : settings.allKeys()) {
        if (key.startsWith(QLatin1Char('/')))
            map.remove(key.mid(1));
    }
    return map;
}

// Equal, or stored alike: a NaN, or a type without ==.
bool same(const QVariant &a, const QVariant &b)
{
    if (a == b)
        return true;
    const auto stored = [](const QVariant &v) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << v;
        return bytes;
    };
    return stored(a) == stored(b);
}

// Every readable value QSettings held is in the copy as it held it.
bool holdsAll(const QVariantMap &written, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const auto found = written.constFind(it.key());
        if (found == written.cend() || !same(found.value(), it.value()))
            return false;
    }
    return true;
}

// False for a file that cannot be read or is larger than any settings file.
bool readWhole(const QString &path, QByteArray &bytes)
{
    return readRegularFile(path, kMaxIniSize + 1, bytes) && bytes.size() <= kMaxIniSize;
}

// False when the disk would not take the bytes.
bool fill(QTemporaryFile &file, const QByteArray &bytes)
{
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || !syncToDisk(file))
        return false;
    file.close();
    return true;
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

// Puts the checked copy in place of the file, keeping the file's permissions
// (a new file is readable by all, as QSettings makes it).
bool putInPlace(QTemporaryFile &copy, const QFileInfo &place, const QByteArray &text)
{
#ifdef Q_OS_UNIX
    Q_UNUSED(text)
    const QFileDevice::Permissions permissions = place.exists()
        ? place.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!copy.setPermissions(permissions))
        return false;
    if (std::rename(QFile::encodeName(copy.fileName()).constData(),
                    QFile::encodeName(place.absoluteFilePath()).constData()) != 0) {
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
// while the file keeps its size and time stamp: the new file gets a stamp
// later than the one it replaces. On a file system that keeps whole seconds,
// a second write within one step would have to go a further step ahead: it
// waits for the clock instead, so the stamp is never more than one step ahead.
void stampAfter(const QString &file, const QDateTime &before)
{
    const QDateTime written = QFileInfo(file).lastModified();
    if (written > before)
        return;
    // Far ahead of the clock was not set here (a clock put back, a file from
    // elsewhere): the new stamp differs from it as it is.
    if (written < before && QDateTime::currentDateTime().msecsTo(before) > kMaxStampStepMs)
        return;
    for (const qint64 stepMs : {qint64(1), qint64(1000), kMaxStampStepMs}) {
        const qint64 early = QDateTime::currentDateTime().msecsTo(before);
        if (early >= 0)
            QThread::msleep(ulong(early + 1));
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || !f.setFileTime(before.addMSecs(stepMs), QFileDevice::FileModificationTime))
            break;
        if (QFileInfo(file).lastModified() > before)
            return;
    }
    KT_WARN() << "settings file time stamp not advanced:" << file;
}

// The lock QSettings takes to write the file, so that each writer reads what
// the one before wrote. A writer killed between making the lock file and
// filling it leaves it empty, which QLockFile takes for a live lock for half
// a minute: such a file that nobody holds is cleared once it is a moment old,
// by QLockFile's own removal, among its removers.
bool takeLock(QLockFile &lock, const QString &name)
{
    QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(100)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QLockFile removing(name + QStringLiteral(".rmlock"));
        const QFileInfo held(name);
        if (removing.tryLock(0) && held.exists() && held.size() == 0
            && held.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockDeadMs)
            lock.removeStaleLockFile();
    }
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
// file takes, QSettings makes the new file from a copy of the old one, the
// result is copied again and read back under a name QSettings has never seen
// (its cache would answer instead of the file), and only a copy that holds
// what QSettings held goes in place.
bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    const QFileInfo named(file);
    if (!QDir().mkpath(named.absolutePath()))
        return false;
    const QString lockName = named.absoluteFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockName);
    if (!takeLock(lock, lockName)) {
        KT_WARN() << "settings file is locked:" << file << int(lock.error());
        return false;
    }
    // A link is followed, as QSaveFile does: the file it names is replaced.
    const QFileInfo place(named.isSymLink() ? named.symLinkTarget() : named.absoluteFilePath());
    removeScratchCopies(place);
    QByteArray old;
    if (place.exists()
        && (!place.isFile() || !place.isReadable() || !place.isWritable() || !readWhole(place.absoluteFilePath(), old))) {
        KT_WARN() << "settings file cannot be read:" << file;
        return false;
    }

    const QString scratchName = place.absoluteDir().filePath(scratchPrefix(place) + QStringLiteral("XXXXXX"));
    QTemporaryFile scratch(scratchName);
    if (!fill(scratch, old))
        return false;
    QVariantMap expected;
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        // Read as every reader reads the file; written without a codec, as the
        // file always was, anything beyond ASCII escaped. Every line is parsed
        // before the codec goes.
        settings.setIniCodec("UTF-8");
        settings.allKeys();
        settings.setIniCodec(static_cast<QTextCodec *>(nullptr));
        settings.setValue(QStringLiteral("config/") + key, value);
        settings.sync();
        // A line it could not parse leaves a format error, which the copy
        // read back below settles.
        if (settings.status() == QSettings::AccessError)
            return false;
        expected = toKeep(settings);
    }
    QByteArray text;
    QTemporaryFile check(scratchName);
    if (!readWhole(scratch.fileName(), text) || !fill(check, text))
        return false;
    QVariantMap written;
    QString readBack;
    {
        QSettings settings(check.fileName(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        written = readable(settings);
        readBack = settings.value(QStringLiteral("config/") + key).toString();
    }
    // Every line QSettings writes ends in a line feed: a copy without the
    // last one was cut, even when what is left reads the same.
    if (!text.endsWith('\n') || !holdsAll(written, expected) || readBack != value) {
        KT_WARN() << "settings file could not be written whole:" << file;
        return false;
    }
    const QDateTime before = place.lastModified();
    if (!putInPlace(check, place, text))
        return false;
    if (before.isValid())
        stampAfter(place.absoluteFilePath(), before);
    return true;
}
