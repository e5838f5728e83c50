#include "cbridge.h"
#include "messagetypes.h"
#include "startup.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// scripts/screenshot.sh sets VELTRANE_SCREENSHOT to a PNG path: the screen is
// saved there once the window has settled, and the program ends.
void armScreenshot()
{
    const QString path = qEnvironmentVariable("VELTRANE_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    int delayMs = qEnvironmentVariableIntValue("VELTRANE_SCREENSHOT_DELAY_MS", &ok);
    if (!ok)
        delayMs = 1500;
    QTimer::singleShot(delayMs, qApp, [path] {
        QScreen *screen = QGuiApplication::primaryScreen();
        const bool saved = screen && screen->grabWindow(0).save(path, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

}

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    registerSharedTypes();
    Startup::installFonts();

    QTranslator *translator = Startup::readSettings(&app);

    CBridge bridge(nullptr);
    bridge.setTranslator(translator);

    armScreenshot();
    return app.exec();
}
