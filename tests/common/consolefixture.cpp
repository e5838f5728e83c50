/*
 * Starts the console in an empty folder with its dialogs answered by the fixture. The settings
 * file, the port provider and both handlers come before the bridge, because building the bridge
 * can already connect and use them.
 */
#include "consolefixture.h"

void ConsoleFixture::startConsole(const QString &deviceIp, const QStringList &serialPorts, const QString &passwordEntry)
{
    // Frames and records in hexadecimal would bury the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
    Startup::installFonts();

    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir::setCurrent(workDir->path()));
    {
        // Destroyed at the end of this block, which writes the file out before readSettings()
        // needs it.
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/IP"), deviceIp);
        if (!passwordEntry.isEmpty())
            ini.setValue(QStringLiteral("config/PASSWORD"), passwordEntry);
    }
    SerialPortList::setProvider([serialPorts] { return serialPorts; });
    MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *, const QString &, const QString &text,
                                    QMessageBox::StandardButtons) {
        boxes.append(text);
        return QMessageBox::Ok;
    });
    // chosenFile is read at each call, so a test can change it after the start.
    FileDialogs::setHandler([this](FileDialogs::Kind, QWidget *, const QString &, const QString &,
                                   const QString &) { return chosenFile; });

    QTranslator *translator = Startup::readSettings(qApp);
    bridge = std::make_unique<CBridge>(nullptr);
    bridge->setTranslator(translator);
    window = topLevel<MainWindow>();
    // A failure returns from this function only; the caller goes on with a null window.
    QVERIFY(window);
}
