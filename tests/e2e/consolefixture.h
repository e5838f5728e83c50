#pragma once

#include "alldata.h"
#include "cbridge.h"
#include "deviceemulator.h"
#include "filedialogs.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "serialportlist.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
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
    // address, lists the given serial ports and starts the console, which
    // connects at once.
    void startConsole(const QString &deviceIp, const QStringList &serialPorts)
    {
        // Frames and records in hexadecimal would bury the test output.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        registerSharedTypes();
        Startup::installFonts();

        workDir = std::make_unique<QTemporaryDir>();
        QVERIFY(workDir->isValid());
        QVERIFY(QDir::setCurrent(workDir->path()));
        {
            QSettings ini(AllData::iniFile, QSettings::IniFormat);
            ini.setValue(QStringLiteral("config/IP"), deviceIp);
        }
        SerialPortList::setProvider([serialPorts] { return serialPorts; });
        MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *, const QString &, const QString &text,
                                        QMessageBox::StandardButtons) {
            boxes.append(text);
            return QMessageBox::Ok;
        });
        FileDialogs::setHandler([this](FileDialogs::Kind, QWidget *, const QString &, const QString &,
                                       const QString &) { return chosenFile; });

        QTranslator *translator = Startup::readSettings(qApp);
        bridge = std::make_unique<CBridge>(nullptr);
        bridge->setTranslator(translator);
        window = topLevel<MainWindow>();
        QVERIFY(window);
    }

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

    static int heartbeats(const DeviceEmulator &emulator)
    {
        return emulator.receivedBodies().count(QByteArray(1, char(0xFA)));
    }

    void clickConnect() const { QTest::mouseClick(child<QToolButton>("ToolBtn_connect"), Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<CBridge> bridge;
    MainWindow *window = nullptr;
    QStringList boxes;
    QString chosenFile;
};
