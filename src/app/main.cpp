/*
 * Starts the console: settings are read first, then the bridge opens a window, then the event loop
 * runs.
 */
#include "cbridge.h"
#include "consoleapplication.h"
#include "messagetypes.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    Startup::keepRunningAtFileSizeLimit();
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt needs this set before the application object exists.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    ConsoleApplication app(argc, argv);
    registerSharedTypes();
    Startup::installFonts();

    QTranslator *translator = Startup::readSettings(&app);

    CBridge bridge(nullptr);
    bridge.setTranslator(translator);

    return app.exec();
}
