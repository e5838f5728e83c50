// The whole console against the device emulator on 127.0.0.99, with no
// serial port listed: the time from the connect click to the enabled window
// (identify, full state, window enabled), and from the start of main to the
// shown main window. A plain timer program: the console's windows and
// workers exist once per process, so start-up is measured in child runs of
// this program (--startup).
//   bench_console [ROUNDS]   (default 20 connects, 10 start-ups)

#include "alldata.h"
#include "cbridge.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "serialportlist.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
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

void printFigures(const char *what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s n=%zu  min %.1f ms  median %.1f ms  max %.1f ms\n", what, ms.size(), ms.front(),
                ms[ms.size() / 2], ms.back());
}

// Builds the console in a fresh working folder whose settings point at the
// emulator; MessageBoxes answers every box at once.
std::unique_ptr<CBridge> startConsole(QTemporaryDir &work)
{
    QDir::setCurrent(work.path());
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/IP"), kAddress);
    }
    SerialPortList::setProvider([] { return QStringList(); });
    MessageBoxes::setHandler([](MessageBoxes::Kind, QWidget *, const QString &, const QString &,
                                QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    QTranslator *translator = Startup::readSettings(qApp);
    auto bridge = std::make_unique<CBridge>(nullptr);
    bridge->setTranslator(translator);
    return bridge;
}

int startupRun(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    registerSharedTypes();
    Startup::installFonts();
    QTemporaryDir work;
    auto bridge = startConsole(work);
    MainWindow *window = mainWindow();
    const bool shown = window && waitFor([window] {
        return window->windowHandle() && window->windowHandle()->isExposed();
    }, 5000);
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

    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
    Startup::installFonts();

    // Start-up, in child processes of this program.
    std::vector<double> startups;
    for (int i = 0; i < qMax(1, rounds / 2); ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup")});
        if (!child.waitForFinished(10000))
            break;
        const double ms = child.readAllStandardOutput().trimmed().toDouble();
        if (ms > 0)
            startups.push_back(ms);
    }

    DeviceEmulator emulator;
    if (!emulator.startUdp(QHostAddress(kAddress))) {
        std::fprintf(stderr, "cannot listen on %s:8080\n", qPrintable(kAddress));
        return 1;
    }
    QTemporaryDir work;
    auto bridge = startConsole(work);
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
    printFigures("start-up to shown window", startups);
    printFigures("connect click to enabled window", connects);
    emulator.stop();
    std::fflush(stdout);
    std::_Exit(0);
}
