/*
 * Puts process-wide state in place at start-up: how the file size signal is handled, font
 * substitutions with the default font, and the settings kept in AllData. readSettings looks up
 * each setting by key, falls back to a default where the key is missing, and passes the language
 * number through catalogue to find the resource to load. RecordsLock is held just while an AllData
 * field is assigned.
 */
#include "startup.h"

#include "alldata.h"
#include "applog.h"

#include <QApplication>
#include <QFont>
#include <QTranslator>

#include <csignal>

namespace Startup {

void keepRunningAtFileSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void installFonts()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Micro Hei")};
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), cjk);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), cjk);
    // Stands in for the system UI font of a Chinese Windows, which the
    // window's fixed button widths were laid out for.
    QApplication::setFont(QFont(QStringLiteral("微软雅黑"), 9));
}

QString catalogue(int language)
{
    switch (language) {
    case 0:
        return QStringLiteral(":/language/ch.qm");
    case 1:
        return QStringLiteral(":/language/en.qm");
    default:
        return QString();
    }
}

QTranslator *readSettings(QObject *translatorParent)
{
    const QString &ini = AllData::iniFile;

    // The logo path is only logged; on Windows the default points at the
    // system's add-in folder.
    QString logo;
    if (AllData::readIni(ini, QStringLiteral("LogoAddress"), logo)) {
        QString name;
        if (AllData::readIni(ini, QStringLiteral("LogoName"), name))
            logo += name;
    } else {
        KT_CLOG(lcApp) << "文件不存在";
        AllData::writeIni(ini, QStringLiteral("LogoAddress"), QStringLiteral("C:\\Windows\\addins\\"));
        AllData::writeIni(ini, QStringLiteral("LogoName"), QStringLiteral("logo.png"));
    }
    KT_CLOG(lcApp) << logo;

    int language = 0;
    QString text;
    if (AllData::readIni(ini, QStringLiteral("language"), text)) {
        // toInt gives 0 for text that is no number, so "abc" selects Chinese. A stored "7" gets an
        // empty path from catalogue: nothing is loaded and AllData::language stays as it was.
        language = text.toInt(nullptr, 10);
    } else {
        AllData::writeIni(ini, QStringLiteral("language"), QStringLiteral("0"));
    }

    QString ip;
    // This default is used for the session but not written to the file.
    if (!AllData::readIni(ini, QStringLiteral("IP"), ip))
        ip = QStringLiteral("192.168.1.1");
    {
        RecordsLock lock;
        AllData::deviceIp = ip;
    }

    auto *translator = new QTranslator(translatorParent);
    const QString file = catalogue(language);
    if (!file.isEmpty() && translator->load(file)) {
        RecordsLock lock;
        AllData::language = language;
    }
    return translator;
}

}
