#include "cbridge.h"
#include "messagetypes.h"
#include "startup.h"

#include <QApplication>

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

    return app.exec();
}
