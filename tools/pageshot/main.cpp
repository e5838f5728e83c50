// pageshot [--scale N] OUTPUT_FOLDER [SHOT...]
// pageshot --list
// Saves the shots of the table (all, or those named) for both device
// variants and both languages as OUTPUT_FOLDER/<shot>-<variant>-<language>-x<scale>.png,
// language "ch" or "en". Runs headless (offscreen platform); --scale sets
// the device pixel ratio.

#include "messagetypes.h"
#include "pageshots.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

// Exits with 0 when every requested image was saved, 1 when the folder or an image failed, and 2
// for bad arguments.
int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int scale = 1;
    if (args.size() >= 2 && args.first() == QLatin1String("--scale")) {
        // toInt() gives 0 for text that is not a number, so the range check below rejects that as
        // well.
        scale = args.at(1).toInt();
        args = args.mid(2);
    }
    if (scale < 1 || scale > 4) {
        QTextStream(stderr) << "the scale is 1 to 4\n";
        return 2;
    }
    // Before the application object, which reads both.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    // A platform already set by the caller wins over the headless default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    registerSharedTypes();
    Startup::installFonts();

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The scale option is already stripped here, so --list also works after it.
    if (args == QStringList{QStringLiteral("--list")}) {
        for (const PageShots::Shot &shot : PageShots::table())
            out << shot.name << '\n';
        return 0;
    }
    if (args.isEmpty()) {
        err << "usage: pageshot [--scale N] OUTPUT_FOLDER [SHOT...] | pageshot --list\n";
        return 2;
    }
    const QString folder = args.takeFirst();
    if (!QDir().mkpath(folder)) {
        err << "cannot make " << folder << '\n';
        return 1;
    }
    // All names are checked before the first shot, so a mistyped one ends the run without any
    // image written.
    for (const QString &name : qAsConst(args)) {
        bool known = false;
        for (const PageShots::Shot &shot : PageShots::table())
            known = known || shot.name == name;
        if (!known) {
            err << "no shot named " << name << " (pageshot --list)\n";
            return 2;
        }
    }

    int failed = 0;
    // Walking the table rather than the arguments keeps its order, and a name given twice is still
    // taken once.
    for (const PageShots::Shot &shot : PageShots::table()) {
        if (!args.isEmpty() && !args.contains(shot.name))
            continue;
        // Four images per shot: at scale 2, variant F with language 1 ends in -F-en-x2.png.
        for (char variant : {'H', 'F'}) {
            for (int language : {0, 1}) {
                // The first arg() call fills the four text places together; the number then goes
                // into the one left, %5.
                const QString path = QStringLiteral("%1/%2-%3-%4-x%5.png")
                                         .arg(folder, shot.name, QString(QLatin1Char(variant)),
                                              language == 0 ? QStringLiteral("ch") : QStringLiteral("en"))
                                         .arg(scale);
                QString error;
                if (PageShots::take(shot, variant, language, path, &error)) {
                    out << path << '\n';
                } else {
                    // A failed image is reported and counted, but the remaining ones are still
                    // tried.
                    err << error << '\n';
                    ++failed;
                }
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
