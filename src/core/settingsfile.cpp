#include "alldata.h"
#include "logging.h"
#include "regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

const QString AllData::iniFile = QStringLiteral("./translations/user.ini");

namespace {

// Far above any settings file this console writes.
constexpr qint64 kMaxIniSize = 1024 * 1024;

QVariantMap contents(const QSettings &settings)
{
    QVariantMap map;
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key));
    return map;
}

// False for a file that cannot be read or is larger than any settings file.
bool readWhole(const QString &path, QByteArray &bytes)
{
    return readRegularFile(path, kMaxIniSize + 1, bytes) && bytes.size() <= kMaxIniSize;
}

// False when the disk would not take the bytes.
bool fill(QTemporaryFile &scratch, const QByteArray &bytes)
{
    if (!scratch.open() || scratch.write(bytes) != bytes.size() || !scratch.flush())
        return false;
    scratch.close();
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
// password entry with it. So it writes a scratch copy, the copy is read back
// under a name QSettings has never seen (its cache would answer instead of the
// file), and only a copy that holds every value goes in place.
bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    const QFileInfo target(file);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    QByteArray old;
    if (target.exists() && !readWhole(file, old)) {
        KT_WARN() << "settings file cannot be read:" << file;
        return false;
    }
    const QString scratchName = target.absoluteFilePath() + QStringLiteral(".XXXXXX");
    QTemporaryFile scratch(scratchName);
    if (!fill(scratch, old))
        return false;
    QVariantMap expected;
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("config"));
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
        expected = contents(settings);
    }
    QByteArray text;
    QTemporaryFile check(scratchName);
    if (!readWhole(scratch.fileName(), text) || !fill(check, text))
        return false;
    if (contents(QSettings(check.fileName(), QSettings::IniFormat)) != expected) {
        KT_WARN() << "settings file could not be written whole:" << file;
        return false;
    }
    const QDateTime before = target.lastModified();
    if (!writeFileWhole(file, text))
        return false;
    // Readers in this process trust what they read while the file keeps its
    // size and time stamp: a rewrite of the same size in the same millisecond
    // must not look unchanged to them.
    const QFileInfo after(file);
    if (after.size() == old.size() && before.isValid() && after.lastModified() <= before) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || !f.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime))
            KT_WARN() << "settings file time stamp not advanced:" << file;
    }
    return true;
}
