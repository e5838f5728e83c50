#include "alldata.h"

#include <QSettings>

const QString AllData::iniFile = QStringLiteral("./translations/user.ini");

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

bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("config"));
    settings.setValue(key, value);
    settings.endGroup();
    // Report a file that could not be written instead of losing the value silently.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
