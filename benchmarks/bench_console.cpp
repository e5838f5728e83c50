// The whole console against the device emulator on 127.0.0.99, with no
// serial port listed: the time from the connect click to the enabled window
// (identify, full state, window enabled), and from the start of main to the
// shown main window, beside a bare window of the same font and size shown
// the same way. A plain timer program: the console's windows and workers
// exist once per process, so start-up is measured in child runs of this
// program (--startup, --bare), taken in turns.
//   bench_console [ROUNDS]   (default 20 connects, 10 start-ups of each)

#include "alldata.h"
#include "appinfo.h"
#include "cbridge.h"
#include "consoleapplication.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "serialportlist.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kAddress = QStringLiteral("127.0.0.99");

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

MainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(w))
            return window;
    }
    return nullptr;
}

bool connected(MainWindow *window)
{
    RecordsLock lock;
    return window->isEnabled() && !AllData::currentLink().isEmpty();
}

// Prints the figures of one measure; returns its median, 0 for none.
double printFigures(const char *what, std::vector<double> ms)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-34s n=%zu  min %.1f ms  median %.1f ms  max %.1f ms\n", what, ms.size(), ms.front(), median,
                ms.back());
    return median;
}

// A working folder whose settings point at the emulator.
void prepareFolder(const QString &path)
{
    QDir::setCurrent(path);
    QSettings ini(AllData::iniFile, QSettings::IniFormat);
    ini.setValue(QStringLiteral("config/IP"), kAddress);
}

// Builds the console in the present working folder; MessageBoxes answers
// every box at once.
std::unique_ptr<CBridge> startConsole()
{
    SerialPortList::setProvider([] { return QStringList(); });
    MessageBoxes::setHandler([](MessageBoxes::Kind, QWidget *, const QString &, const QString &,
                                QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    QTranslator *translator = Startup::readSettings(qApp);
    auto bridge = std::make_unique<CBridge>(nullptr);
    bridge->setTranslator(translator);
    return bridge;
}

bool shownOnScreen(QWidget *window)
{
    return window && waitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); },
                             5000);
}

// The reference: what Qt itself needs for a maximised window that shows one
// line in the console's application font, so that the font is looked up and
// loaded as the console's first screen needs it.
int bareRun(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    Startup::installFonts();
    QWidget window;
    QLabel version(AppInfo::version, &window);
    window.showMaximized();
    const bool shown = shownOnScreen(&window);
    std::printf("%lld\n", shown ? clock.elapsed() : -1LL);
    std::fflush(stdout);
    std::_Exit(shown ? 0 : 1);
}

int startupRun(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    ConsoleApplication app(argc, argv);
    registerSharedTypes();
    Startup::installFonts();
    auto bridge = startConsole();
    const bool shown = shownOnScreen(mainWindow());
    std::printf("%lld\n", shown ? clock.elapsed() : -1LL);
    std::fflush(stdout);
    // The core's thread and the workers end with the process.
    std::_Exit(shown ? 0 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--startup") == 0)
        return startupRun(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return bareRun(argc, argv);

    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
    Startup::installFonts();

    // Start-up, in child processes of this program, the console's and the
    // bare window's in turns so both see the same load. The children work in
    // a folder the console has run in before, as it does day to day: the
    // first, unmeasured run writes its settings there.
    QTemporaryDir work;
    prepareFolder(work.path());
    auto childRun = [](const char *mode) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        return child.waitForFinished(10000) ? child.readAllStandardOutput().trimmed().toDouble() : -1.0;
    };
    std::vector<double> startups, bares;
    childRun("--startup");
    for (int i = 0; i < qMax(1, rounds / 2); ++i) {
        const double console = childRun("--startup");
        const double bare = childRun("--bare");
        if (console > 0)
            startups.push_back(console);
        if (bare > 0)
            bares.push_back(bare);
    }

    DeviceEmulator emulator;
    if (!emulator.startUdp(QHostAddress(kAddress))) {
        std::fprintf(stderr, "cannot listen on %s:8080\n", qPrintable(kAddress));
        return 1;
    }
    auto bridge = startConsole();
    MainWindow *window = mainWindow();
    auto *button = window ? window->findChild<QToolButton *>(QStringLiteral("ToolBtn_connect")) : nullptr;
    if (!button || !waitFor([window] { return connected(window); }, 5000)) {
        std::fprintf(stderr, "the console did not connect at start\n");
        return 1;
    }

    std::vector<double> connects;
    for (int i = 0; i < rounds; ++i) {
        button->click(); // disconnect
        // The link closes 500 ms after the disconnect notice.
        if (!waitFor([window] { return window->isEnabled(); }, 3000))
            break;
        QElapsedTimer settle;
        settle.start();
        waitFor([&settle] { return settle.elapsed() > 100; }, 1000);

        QElapsedTimer clock;
        clock.start();
        button->click(); // connect
        if (!waitFor([window] { return connected(window); }, 5000)) {
            std::fprintf(stderr, "round %d did not connect\n", i);
            break;
        }
        connects.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("bench_console (%s)\n", qPrintable(QGuiApplication::platformName()));
    const double startup = printFigures("start-up to shown window", startups);
    const double bare = printFigures("bare window, same font and size", bares);
    if (startup > 0 && bare > 0)
        std::printf("%-34s %.1f times\n", "start-up / bare window (medians)", startup / bare);
    printFigures("connect click to enabled window", connects);
    emulator.stop();
    std::fflush(stdout);
    std::_Exit(0);
}
