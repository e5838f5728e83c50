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

// As every reader of the file reads it.
QVariantMap readContents(const QString &file)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return contents(settings);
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

// Readers in this process keep what they parsed while the file keeps its size
// and time stamp: the new file must not carry the time stamp of an earlier
// one, also on a file system that counts whole seconds.
void advancePast(const QString &file, const QDateTime &before)
{
    for (const qint64 stepMs : {1, 1000, 2000}) {
        if (QFileInfo(file).lastModified() > before)
            return;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || !f.setFileTime(before.addMSecs(stepMs), QFileDevice::FileModificationTime))
            break;
    }
    if (QFileInfo(file).lastModified() <= before)
        KT_WARN() << "settings file time stamp not advanced:" << file;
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
// password entry with it. So it writes the new file as a scratch copy, the
// copy is read back under a name QSettings has never seen (its cache would
// answer instead of the file), and only a copy that holds every value goes in
// place.
bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    const QFileInfo target(file);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    if (target.exists() && (!target.isFile() || !target.isReadable() || target.size() > kMaxIniSize)) {
        KT_WARN() << "settings file cannot be read:" << file;
        return false;
    }
    // Lines a reader cannot parse are dropped, as every rewrite did.
    QVariantMap expected = readContents(file);
    expected.insert(QStringLiteral("config/") + key, value);

    const QString scratchName = target.absoluteFilePath() + QStringLiteral(".XXXXXX");
    QTemporaryFile scratch(scratchName);
    if (!fill(scratch, QByteArray()))
        return false;
    {
        // Without a codec, as the file was always written: anything beyond
        // ASCII is escaped.
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QByteArray text;
    QTemporaryFile check(scratchName);
    if (!readWhole(scratch.fileName(), text) || !fill(check, text))
        return false;
    // Every line QSettings writes ends in a line feed: a copy without the
    // last one was cut, even when what is left reads the same.
    if (!text.endsWith('\n') || readContents(check.fileName()) != expected) {
        KT_WARN() << "settings file could not be written whole:" << file;
        return false;
    }
    const QDateTime before = target.lastModified();
    if (!writeFileWhole(file, text))
        return false;
    if (before.isValid())
        advancePast(file, before);
    return true;
}
