// pageshot VARIANT LANGUAGE OUTPUT.png
// Builds the main window without a device, makes it believe a device of
// VARIANT ('H' or 'F') answered, fills the channels with sample gains, mutes,
// links and levels, shows the gain page and saves the screen to OUTPUT.png.

#include "alldata.h"
#include "gain_view.h"
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

namespace {

void fillSampleChannels()
{
    RecordsLock lock;
    const quint8 gains[Channel::Count] = {80, 74, 86, 60, 80, 92, 70, 80, 20, 80, 85, 0};
    const int levels[Channel::Count] = {130, 110, 146, 0, 140, 150, 120, 80, 100, 143, 90, 76};
    for (int ch = 0; ch < Channel::Count; ++ch) {
        AllData::channelTable[ch].gain = gains[ch];
        AllData::channelTable[ch].level = levels[ch];
    }
    AllData::channelTable[1].mute = 127;
    AllData::channelTable[6].phase = 127;
    AllData::linkChannel(1, 0);
    AllData::linkChannel(2, 0);
    AllData::linkChannel(5, 4);
}

}

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QString language = QString::fromLatin1(argc == 4 ? argv[2] : "");
    if (argc != 4 || (qstrcmp(argv[1], "H") != 0 && qstrcmp(argv[1], "F") != 0)
        || (language != QLatin1String("0") && language != QLatin1String("1"))) {
        err << "usage: pageshot H|F 0|1 OUTPUT.png\n";
        return 2;
    }
    registerSharedTypes();
    Startup::installFonts();

    MainWindow window;
    QTranslator translator;
    if (translator.load(Startup::catalogue(language.toInt())))
        window.setTranslator(&translator);

    const QByteArray model = QByteArray("\x01", 1) + argv[1][0];
    {
        RecordsLock lock;
        AllData::deviceModel = model;
    }
    fillSampleChannels();
    window.modelSwitch(model);
    auto *page = window.findChild<Gain_View *>(QStringLiteral("page_Gain"));
    page->refreshView();
    page->onLevelChange();
    window.showMaximized();

    const QString path = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(1000, &app, [path] {
        QScreen *screen = QGuiApplication::primaryScreen();
        QCoreApplication::exit(screen && screen->grabWindow(0).save(path, "PNG") ? 0 : 1);
    });
    return app.exec();
}
