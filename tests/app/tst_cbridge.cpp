/*
 * Tests how the program starts, from the settings file up to a notice that travels over a real UDP
 * socket. The settings tests write entries or none, call Startup::readSettings() and compare both
 * the records in AllData and what the file then holds. The window tests build a CBridge after that
 * and find the windows it opened through topLevel(). Each test runs in a temporary working
 * directory with the records reset, no serial ports and message boxes answered at once. The
 * windows outlive the bridge, so a test that builds a bridge deletes the login and main windows
 * itself at the end.
 */
#include "alldata.h"
#include "cbridge.h"
#include "connectionmanager.h"
#include "loginview.h"
#include "loopback.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "passwordentry.h"
#include "serialportlist.h"
#include "settingview.h"
#include "startup.h"
#include "switchbutton.h"

#include <QApplication>
#include <QHostAddress>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUdpSocket>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_CBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noSettingsFile();
    void startSettings_data();
    void startSettings();
    void compositionRoot();
    void startWindow_data();
    void startWindow();
    void wiredToTheCoreAndTheWorker();

private:
    // Reads the file through a QSettings of its own at each call. A key that is absent gives an
    // invalid QVariant, which is how the tests tell a missing entry from an empty one.
    static QVariant stored(const QString &key)
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        return ini.value(QStringLiteral("config/") + key);
    }

    std::unique_ptr<QTemporaryDir> workDir;
    QTranslator *translator = nullptr;
};

void tst_CBridge::initTestCase()
{
    registerSharedTypes();
    Startup::installFonts();
    // startWindow() makes a verifier for each of its rows, and the cost of PBKDF2 grows with the
    // count, so a low one keeps the rows quick.
    PasswordEntry::setNewVerifierIterations(50);
}

void tst_CBridge::init()
{
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    // AllData::iniFile is looked up in the working directory, so a fresh one gives each test and
    // each data row no entries but its own.
    QVERIFY(QDir::setCurrent(workDir->path()));
    AllData::resetToStartValues();
    // The main window starts connecting when it opens: no serial port, and
    // a box that needs no click.
    SerialPortList::setProvider([] { return QStringList(); });
    MessageBoxes::setHandler([](MessageBoxes::Kind, QWidget *, const QString &, const QString &,
                                QMessageBox::StandardButtons) { return QMessageBox::Ok; });
}

void tst_CBridge::cleanup()
{
    SerialPortList::setProvider({});
    MessageBoxes::setHandler({});
    // Taken out of the application before it is deleted. The pointer is then cleared, so that a
    // later test that stops before readSettings() does not have the same translator deleted twice.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
    workDir.reset();
}

void tst_CBridge::noSettingsFile()
{
    QVERIFY(!QFile::exists(AllData::iniFile));
    translator = Startup::readSettings(nullptr);

    QCOMPARE(stored(QStringLiteral("LogoAddress")).toString(), QStringLiteral("C:\\Windows\\addins\\"));
    QCOMPARE(stored(QStringLiteral("LogoName")).toString(), QStringLiteral("logo.png"));
    QCOMPARE(stored(QStringLiteral("language")).toString(), QStringLiteral("0"));
    // The address has a default in memory only: unlike the logo entries and the language, it is
    // not written back to the file.
    QVERIFY(!stored(QStringLiteral("IP")).isValid());
    QCOMPARE(AllData::deviceIp, QStringLiteral("192.168.1.1"));
    QCOMPARE(AllData::language, 0);
    QCOMPARE(translator->language(), QStringLiteral("zh_CN"));
    QCOMPARE(translator->translate("QLabel", "Setting Setting"), QStringLiteral("设置"));
}

void tst_CBridge::startSettings_data()
{
    // language and ip go into the file; the other three columns are the expected results. An empty
    // ip stays empty in the file, while AllData::deviceIp takes 192.168.1.1.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("expectedLanguage");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("expectedIp");

    QTest::newRow("chinese") << "0" << Loopback::CBridgeSettings << 0 << "zh_CN" << Loopback::CBridgeSettings;
    QTest::newRow("english") << "1" << Loopback::CBridgeSettings << 1 << "en" << Loopback::CBridgeSettings;
    // AllData::language holds 5 before: it changes only when a catalogue loads.
    QTest::newRow("unknown number: no catalogue") << "7" << "" << 5 << "" << "192.168.1.1";
    QTest::newRow("no number reads as chinese") << "abc" << "" << 0 << "zh_CN" << "192.168.1.1";
    QTest::newRow("empty language is written") << "" << Loopback::CBridgeEmptyLanguage << 0 << "zh_CN" << Loopback::CBridgeEmptyLanguage;
}

void tst_CBridge::startSettings()
{
    QFETCH(QString, language);
    QFETCH(QString, ip);
    QFETCH(int, expectedLanguage);
    QFETCH(QString, catalogue);
    QFETCH(QString, expectedIp);

    {
        QDir().mkpath(QStringLiteral("translations"));
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/language"), language);
        ini.setValue(QStringLiteral("config/IP"), ip);
        // An address without a name: nothing is added or written.
        ini.setValue(QStringLiteral("config/LogoAddress"), QStringLiteral("/opt/logo/"));
    }
    // A value no row puts in the file, so 5 afterwards means that readSettings() left it alone and
    // 0 or 1 that it loaded a catalogue.
    AllData::language = 5;
    translator = Startup::readSettings(nullptr);

    QCOMPARE(AllData::language, expectedLanguage);
    QCOMPARE(translator->language(), catalogue);
    QCOMPARE(translator->isEmpty(), catalogue.isEmpty());
    QCOMPARE(AllData::deviceIp, expectedIp);
    QCOMPARE(stored(QStringLiteral("language")).toString(), language.isEmpty() ? QStringLiteral("0") : language);
    QCOMPARE(stored(QStringLiteral("IP")).toString(), ip);
    QVERIFY(!stored(QStringLiteral("LogoName")).isValid());
}

void tst_CBridge::compositionRoot()
{
    // Nobody listens there; the attempt stays on loopback.
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/IP"), Loopback::CBridgeDevice);
    }
    translator = Startup::readSettings(nullptr);
    {
        CBridge bridge(nullptr);
        bridge.setTranslator(translator);
        QCoreApplication::processEvents();

        auto *mainWindow = topLevel<MainWindow>();
        auto *login = topLevel<LoginView>();
        auto *settings = topLevel<SettingView>();
        QVERIFY(mainWindow && login && settings);
        settings->ensureForm();
        QCOMPARE(AllData::appTitle, QStringLiteral("Veltrane-2.2"));
        QCOMPARE(AllData::appVersion, QStringLiteral("V2.2.12"));
        QCOMPARE(mainWindow->findChild<QLabel *>("label_Version")->text(), QStringLiteral("V2.2.12"));
        QCOMPARE(mainWindow->findChild<QLabel *>("label_Ip")->text(), Loopback::CBridgeDevice);

        // Unlocked start: the main window opens maximised and starts
        // connecting, the login stays hidden.
        QVERIFY(mainWindow->isVisible());
        QVERIFY(mainWindow->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(!mainWindow->isEnabled());
        QVERIFY(mainWindow->findChild<QLabel *>("overlayLabel")->isVisible());
        QVERIFY(!login->isVisible());
        // The installed translator has re-applied the texts.
        QCOMPARE(mainWindow->findChild<QToolButton *>("ToolBtn_Setting")->text(), QStringLiteral("设置"));

        // An accepted login reaches the settings dialog's lock switch...
        QVERIFY(!settings->findChild<SwitchButton *>("widget_sw")->isChecked());
        emit login->sigKeyState(true);
        // Checked straight after the emit with no turn of the event loop, so the slot has to run
        // within the emit; a queued connection would fail here.
        QVERIFY(settings->findChild<SwitchButton *>("widget_sw")->isChecked());
        // ...and shows the main window.
        mainWindow->hide();
        emit login->sigShowMainWindow();
        QVERIFY(mainWindow->isVisible());
    }
    // Destroying the bridge leaves the windows.
    auto *mainWindow = topLevel<MainWindow>();
    QVERIFY(mainWindow);
    QVERIFY(mainWindow->isVisible());
    delete topLevel<LoginView>();
    delete mainWindow;
}

void tst_CBridge::startWindow_data()
{
    // written is the PASSWORD entry before the start, in the form password, hyphen, flag; login
    // tells whether the lock keeps the main window shut; after is the entry once the bridge is
    // gone; warned tells whether a log warning is due.
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("warned");

    // "none": no entry; "<v>": the password's verifier.
    QTest::newRow("no entry") << "none" << false << "none" << false;
    QTest::newRow("empty entry") << "" << false << "" << false;
    // The flag 1 turns the lock off. The plain password Ab3x9 is replaced by its verifier all the
    // same, with the flag kept.
    QTest::newRow("lock off") << "Ab3x9-1" << false << "<v>-1" << false;
    QTest::newRow("lock on") << "Ab3x9-0" << true << "<v>-0" << false;
    QTest::newRow("any other flag") << "Ab3x9-x" << true << "<v>-x" << false;
    QTest::newRow("verifier, lock on") << "<v>-0" << true << "<v>-0" << false;
    // Without both a password and a flag the entry counts as no lock and is emptied.
    QTest::newRow("no separator") << "Ab3x9" << false << "" << false;
    QTest::newRow("empty flag") << "Ab3x9-" << false << "" << false;
    // No password could ever pass that login.
    QTest::newRow("lock on without a password") << "-0" << false << "" << false;
    // Nor this one: a verifier that cannot be read is cleared the same way.
    const QString salt(32, QLatin1Char('0'));
    const QString digest(64, QLatin1Char('0'));
    QTest::newRow("lock on, a verifier that cannot be read") << "$pbkdf2$7$00$11-0" << false << "" << true;
    // A count above the console's own would freeze every login attempt.
    QTest::newRow("lock on, a count above the console's")
        << QStringLiteral("$pbkdf2$100001$%1$%2-0").arg(salt, digest) << false << "" << true;
    QTest::newRow("lock on, a count of ten million")
        << QStringLiteral("$pbkdf2$10000000$%1$%2-0").arg(salt, digest) << false << "" << true;
    // The lock is off: the program starts, the entry stays as it is.
    QTest::newRow("lock off, a verifier that cannot be read")
        << "$pbkdf2$7$00$11-1" << false << "$pbkdf2$7$00$11-1" << false;
}

void tst_CBridge::startWindow()
{
    QFETCH(QString, written);
    QFETCH(bool, login);
    QFETCH(QString, after);
    QFETCH(bool, warned);

    const QString password = QStringLiteral("Ab3x9");
    const QString verifier = PasswordEntry::makeVerifier(password);
    // Clearing a verifier that cannot be read is said in the log.
    if (warned)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("verifier that cannot be read: cleared")));
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/IP"), Loopback::CBridgeDevice);
        if (written != QLatin1String("none"))
            ini.setValue(QStringLiteral("config/PASSWORD"), QString(written).replace(QStringLiteral("<v>"), verifier));
    }
    translator = Startup::readSettings(nullptr);
    {
        CBridge bridge(nullptr);
        QCoreApplication::processEvents();
        auto *mainWindow = topLevel<MainWindow>();
        auto *loginView = topLevel<LoginView>();
        QVERIFY(mainWindow && loginView);
        QCOMPARE(loginView->isVisible(), login);
        if (login)
            QCOMPARE(loginView->size(), QSize(350, 350));
        // The main window opens, and connects, only without the lock.
        QCOMPARE(mainWindow->isVisible(), !login);
        QCOMPARE(mainWindow->connection()->state() == ConnectionManager::State::Disconnected, login);
        // The attempt ends here, its frames leave the worker's queue.
        mainWindow->connection()->timings.closeDelayMs = 0;
        // disconnectDevice() keeps the window disabled until the close delay has run, so the delay
        // is set to 0 first and the enabled window marks the end.
        mainWindow->connection()->disconnectDevice();
        QTRY_VERIFY(mainWindow->isEnabled());
    }
    const QVariant entry = stored(QStringLiteral("PASSWORD"));
    if (after == QLatin1String("none")) {
        QVERIFY(!entry.isValid());
    } else if (after.startsWith(QLatin1String("<v>"))) {
        // A verifier is judged by whether it accepts Ab3x9, not by its text. What follows it must
        // match the row: for a lock left on, mid(3) drops the three-character mark from after and
        // leaves -0, the same as the tail of the stored entry.
        const QString text = entry.toString();
        const QString part = PasswordEntry::passwordPart(text);
        QVERIFY(PasswordEntry::isVerifier(part));
        QVERIFY(PasswordEntry::matches(password, part));
        QCOMPARE(text.mid(part.size()), after.mid(3));
    } else {
        QCOMPARE(entry.toString(), after);
    }
    delete topLevel<LoginView>();
    delete topLevel<MainWindow>();
}

void tst_CBridge::wiredToTheCoreAndTheWorker()
{
    // A stand-in device on its own loopback address: a page notice reaches it through the
    // core, the send queue and the worker; its identity comes back through
    // the splitter and the core and switches the main window to three by six.
    const QHostAddress deviceAddress(Loopback::CBridgeDevice);
    QUdpSocket device;
    // Bound before the bridge exists, so that the request the window sends on opening already
    // finds a listener.
    QVERIFY(device.bind(deviceAddress, 8080));
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/IP"), deviceAddress.toString());
    }
    translator = Startup::readSettings(nullptr);
    {
        CBridge bridge(nullptr);
        auto *mainWindow = topLevel<MainWindow>();
        QVERIFY(mainWindow);
        {
            RecordsLock lock;
            // Set by hand, before any device has identified itself, so that the notice has
            // somewhere to go. The gain 0x42 at index 2 is looked for in the frame below.
            AllData::deviceLink = { ConnectionKind::Udp, deviceAddress.toString() };
            AllData::channelTable[2].gain = 0x42;
        }
        MessageCtl msg;
        msg.kind = KindGain;
        msg.ch = TypeNumCH(TypeNumCH::Input, 2);
        emit mainWindow->sigDataChange(Tag::Gain, msg);

        QList<QByteArray> received;
        QHostAddress console;
        quint16 consolePort = 0;
        // Empties the socket into received and returns how many frames wait there, so that the
        // QTRY macros can poll it. The sender's address and port are kept on the way, as the
        // replies have to go back to them.
        auto take = [&] {
            while (device.hasPendingDatagrams()) {
                QByteArray d(int(device.pendingDatagramSize()), Qt::Uninitialized);
                d.resize(int(device.readDatagram(d.data(), d.size(), &console, &consolePort)));
                received.append(d);
            }
            return received.size();
        };
        // The window started connecting when it opened: its identify request
        // (resent while the test was busy, perhaps) comes first, and the
        // notice follows its acknowledgement.
        QByteArray frame;
        // Acknowledges up to five identify requests, known by FFF7 in bytes 6 and 7, and stops at
        // the first other frame. That frame is left for the checks below and is acknowledged after
        // them. If all five are identify requests, the check of the gain bytes fails.
        for (int sent = 0; sent < 5; ++sent) {
            QTRY_VERIFY_WITH_TIMEOUT(take() >= 1, 5000);
            frame = received.takeFirst();
            if (frame.mid(6, 2) != QByteArray::fromHex("FFF7"))
                break;
            // A reply carries the number of the frame it answers, which is byte 3.
            device.writeDatagram(AllData::replyFrame(quint8(frame.at(3))), console, consolePort);
        }
        QCOMPARE(frame.left(3), QByteArray::fromHex("AD2156"));
        // The last two bytes are the channel index 2 and the gain 0x42 set above.
        QCOMPARE(frame.mid(6, 4), QByteArray::fromHex("01000242"));

        device.writeDatagram(AllData::replyFrame(quint8(frame.at(3))), console, consolePort);
        // D4 46 is the model of a device with three inputs and six outputs; 46 is the letter F, as
        // tst_connection.cpp writes it.
        device.writeDatagram(AllData::commandFrame(9, QByteArray::fromHex("F7D446")), console, consolePort);
        auto *out8 = mainWindow->findChild<QToolButton *>("ToolBtn_Out8");
        QTRY_VERIFY_WITH_TIMEOUT(out8->isHidden(), 5000);
        // The device frame was acknowledged, and the core answered it.
        QTRY_VERIFY_WITH_TIMEOUT(take() >= 2, 5000);
        // 9 is the number given to the command frame above; its acknowledgement comes ahead of the
        // core's own frame.
        QCOMPARE(received.first(), AllData::replyFrame(9));
        QCOMPARE(received.at(1).mid(6, 2), QByteArray::fromHex("F07F"));
    }
    delete topLevel<LoginView>();
    delete topLevel<MainWindow>();
}

QTEST_MAIN(tst_CBridge)
#include "tst_cbridge.moc"
