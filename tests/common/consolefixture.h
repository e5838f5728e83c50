#pragma once

#include "alldata.h"
#include "cbridge.h"
#include "deviceemulator.h"
#include "filedialogs.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "pagecalllog.h"
#include "serialportlist.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The whole console as the program builds it (settings, translation,
// composition root, main window, protocol core, send queue, worker) in an
// empty working folder, against the device emulator. The windows and the
// workers live for the whole test program, as they do in the program.
class ConsoleFixture
{
public:
    // Call from initTestCase(): writes the settings file with the device
    // address (and the program lock's entry, when one is given), lists the
    // given serial ports and starts the console, which connects at once
    // unless the lock is on.
    void startConsole(const QString &deviceIp, const QStringList &serialPorts,
                      const QString &passwordEntry = QString());

    template<typename T>
    T *child(const char *name) const
    {
        return namedChild<T>(window, name);
    }

    bool connectedLook() const
    {
        return window->isEnabled() && child<QWidget>("overlayLabel")->isHidden() && !AllData::currentLink().isEmpty()
            && !child<QTimer>("connectWatchdog")->isActive();
    }

    // Bodies the emulator received that are not heartbeats.
    static QList<QByteArray> commands(const DeviceEmulator &emulator)
    {
        QList<QByteArray> bodies = emulator.receivedBodies();
        bodies.removeAll(QByteArray(1, char(0xFA)));
        return bodies;
    }

    // The console asks for every external filter's coefficients half a
    // second after the state has arrived. A test that counts what goes out
    // waits for those requests first.
    static bool coefficientRequestsSent(const DeviceEmulator &emulator)
    {
        const DeviceState model = emulator.model();
        const QList<QByteArray> sent = commands(emulator);
        for (int o = 0; o < Channel::OutputCount; ++o) {
            if (model.channelTable[Channel::FirstOutput + o].fir.type != FirExternal)
                continue;
            const char request[] = {char(0xFF), char(0xD4), char(TypeNumCH::Output), char(o)};
            if (!sent.contains(QByteArray(request, sizeof request)))
                return false;
        }
        return true;
    }

    // Waits until the emulator has received nothing but heartbeats for
    // `quietMs`; false when it was not quiet within `timeoutMs`.
    static bool quietFor(const DeviceEmulator &emulator, int quietMs, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer still;
        still.start();
        int sent = commands(emulator).size();
        while (clock.elapsed() < timeoutMs) {
            QTest::qWait(50);
            const int now = commands(emulator).size();
            if (now != sent) {
                sent = now;
                still.restart();
            } else if (still.elapsed() >= quietMs) {
                return true;
            }
        }
        return false;
    }

    static int heartbeats(const DeviceEmulator &emulator)
    {
        return emulator.receivedBodies().count(QByteArray(1, char(0xFA)));
    }

    // From now on the calls the window makes on its pages are noted.
    void recordPageCalls() { pageCalls.start(window); }

    void clickConnect() const { QTest::mouseClick(child<QToolButton>("ToolBtn_connect"), Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<CBridge> bridge;
    MainWindow *window = nullptr;
    QStringList boxes;
    QString chosenFile;
    PageCallLog pageCalls;
};
