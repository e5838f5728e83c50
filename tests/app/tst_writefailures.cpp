#include "mainwindowfixture.h"

#include "filedialogs.h"
#include "filesizelimit.h"
#include "firgraphview.h"
#include "ipaddrview.h"
#include "loginview.h"
#include "passwordentry.h"
#include "settingview.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>

#include <map>

namespace {

enum Writer { Project, FirExport, Address, Login };

const QString kPassword = QStringLiteral("Ab3x9");
const TypeNumCH kOutput3(TypeNumCH::Output, 2);

using Files = std::map<QString, QByteArray>;

// Each file or folder with its size and a digest of its bytes, for a readable
// comparison.
QStringList describe(const Files &files)
{
    QStringList lines;
    for (const auto &file : files) {
        lines << QStringLiteral("%1 %2 %3")
                     .arg(file.first)
                     .arg(file.second.size())
                     .arg(QString::fromLatin1(QCryptographicHash::hash(file.second, QCryptographicHash::Sha1).toHex().left(12)));
    }
    return lines;
}

QByteArray ini(const QByteArray &lines) { return "[config]\n" + lines; }

} // namespace

Q_DECLARE_METATYPE(Files)

// A file the console cannot write whole (the disk is full, a folder stands
// where it goes) is reported as a failure, and every file that was there
// stays as it was: the project, the three files of a FIR export, the
// settings file. Nothing is left behind beside them.
class tst_WriteFailures : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oldFilesStay_data();
    void oldFilesStay();
    void programOutlivesItsFileSizeLimit();

private:
    // Every file below the working folder, with its bytes; a folder as "/".
    Files tree() const;
    void put(const Files &files) const;
    void runWriter(Writer writer, const QString &chosen);

    QStringList boxes;
    QStringList dialogs;
    QString chosen;
};

void tst_WriteFailures::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    PasswordEntry::setNewVerifierIterations(50);
}

void tst_WriteFailures::init()
{
    setUp();
    boxes.clear();
    MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *, const QString &, const QString &text,
                                    QMessageBox::StandardButtons) {
        boxes << text;
        return QMessageBox::Ok;
    });
    FileDialogs::setHandler([this](FileDialogs::Kind, QWidget *, const QString &, const QString &, const QString &) {
        return chosen;
    });
}

void tst_WriteFailures::cleanup()
{
    FileDialogs::setHandler({});
    MessageBoxes::setHandler({});
    tearDown();
}

Files tst_WriteFailures::tree() const
{
    Files files;
    const QDir root(workDir->path());
    QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            files[name] = "/";
            continue;
        }
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    }
    return files;
}

void tst_WriteFailures::put(const Files &files) const
{
    const QDir root(workDir->path());
    for (const auto &file : files) {
        const QString path = root.filePath(file.first);
        if (file.second == "/") {
            QVERIFY(root.mkpath(file.first));
            continue;
        }
        QVERIFY(root.mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file.second), qint64(file.second.size()));
    }
}

void tst_WriteFailures::runWriter(Writer writer, const QString &name)
{
    chosen = QDir(workDir->path()).filePath(name);
    switch (writer) {
    case Project:
        child<QAction>("actionSaveProject")->trigger();
        break;
    case FirExport: {
        {
            RecordsLock lock;
            FirParam &f = AllData::channelTable[Channel::FirstOutput + kOutput3.num].fir;
            f.type = FirLowPass;
            f.order = 256;
            f.freq1 = 1000;
            f.freq2 = 5000;
        }
        // The FIR page and its graph on show, for output 3.
        child<QStackedWidget>("stackedWidget_Out")->setCurrentIndex(1);
        child<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        window->show();
        click("ToolBtn_Out3");
        child<FirView>("widget_Fir")->setDeviceVariant('H');
        QTest::mouseClick(child<QToolButton>("toolButton_Export"), Qt::LeftButton);
        break;
    }
    case Address: {
        auto *settings = dialog<SettingView>();
        settings->show();
        QTest::mouseClick(namedChild<QToolButton>(settings, "toolButton_network"), Qt::LeftButton);
        namedChild<IpAddrView>(settings, "widget_ip")->setIP(QStringLiteral("192.168.100.200"));
        QTest::mouseClick(namedChild<QPushButton>(settings, "pushButton_setting"), Qt::LeftButton);
        settings->close();
        break;
    }
    case Login: {
        LoginView login;
        login.show();
        namedChild<QLineEdit>(&login, "lineEdit_password")->setText(kPassword);
        QTest::mouseClick(namedChild<QPushButton>(&login, "pushButton_Login"), Qt::LeftButton);
        break;
    }
    }
}

void tst_WriteFailures::oldFilesStay_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<Files>("before");
    // The largest file that still fits on the disk; 0: the disk has room,
    // a folder is in the way instead.
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("reported");

    const Files project{{"setup.ov", QByteArray(3000, 'p')}};
    const Files firSet{{"x.fir", QByteArray(17, 'f')}, {"x.csv", "0.5\n0.25\n"}, {"x.txt", "0.5\n0.25\n"}};
    // A password entry and an address shorter than the one typed.
    const QByteArray entry = PasswordEntry::makeVerifier(kPassword).toLatin1() + "-0";
    const Files settings{{"translations/user.ini", ini("IP=10.0.0.1\nPASSWORD=" + entry + "\nlanguage=0\n")}};
    const int settingsSize = settings.begin()->second.size();
    auto with = [](Files files, const QString &folder) {
        files[folder] = "/";
        return files;
    };
    const QStringList projectError{"数据出错！"};
    const QStringList firError{"Data Error！"};
    const QStringList addressError{"设置文件无法写入，地址未保存!"};

    QTest::newRow("project, full disk") << int(Project) << "setup.ov" << project << 100 << projectError;
    QTest::newRow("project, folder in its place")
        << int(Project) << "setup.ov" << with({}, "setup.ov") << 0 << projectError;

    // The ".fir" file would fit; the text files would not.
    QTest::newRow("FIR export, full disk") << int(FirExport) << "x.fir" << firSet << 100 << firError;
    for (const char *name : {"x.fir", "x.csv", "x.txt"}) {
        Files others = firSet;
        others.erase(QString::fromLatin1(name));
        QTest::newRow(qPrintable(QStringLiteral("FIR export, folder in place of %1").arg(name)))
            << int(FirExport) << "x.fir" << with(others, name) << 0 << firError;
    }

    // Room for a copy of the old file, not for the longer new one: what
    // QSettings itself writes is cut.
    QTest::newRow("settings address, full disk")
        << int(Address) << QString() << settings << settingsSize + 2 << addressError;
    QTest::newRow("settings address, folder in its place")
        << int(Address) << QString() << with({}, "translations/user.ini") << 0 << addressError;
    // The login rewrites the entry; the lock stays on, as the file says.
    QTest::newRow("login, full disk") << int(Login) << QString() << settings << settingsSize - 1 << QStringList();
}

void tst_WriteFailures::oldFilesStay()
{
    QFETCH(int, writer);
    QFETCH(QString, chosen);
    QFETCH(Files, before);
    QFETCH(int, room);
    QFETCH(QStringList, reported);

    put(before);
    const Files old = tree();
    {
        std::unique_ptr<FileSizeLimit> fullDisk;
        if (room > 0) {
            fullDisk = std::make_unique<FileSizeLimit>(rlim_t(room));
            QVERIFY(fullDisk->active);
        }
        runWriter(Writer(writer), chosen);
    }
    QCOMPARE(boxes, reported);
    QCOMPARE(describe(tree()), describe(old));
}

// The console started with a file size limit below its settings file: the
// start's write of the missing defaults fails and is reported, and the
// console goes on, rather than being ended by the system in the middle of
// the write.
void tst_WriteFailures::programOutlivesItsFileSizeLimit()
{
    const QDir root(workDir->path());
    QVERIFY(root.mkpath(QStringLiteral("translations")));
    const QByteArray settings = "[config]\nIP=" + Loopback::WriteFailuresProgram.toLatin1() + "\nlanguage=0\n[other]\nx="
                                + QByteArray(3000, 'x') + "\n";
    QFile ini(root.filePath(QStringLiteral("translations/user.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QCOMPARE(ini.write(settings), qint64(settings.size()));
    ini.close();

    QProcess console;
    console.setWorkingDirectory(root.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELTRANE_SERIAL_PORTS"), QString());
    console.setProcessEnvironment(env);
    console.setProcessChannelMode(QProcess::MergedChannels);
    // Two blocks of 512 bytes; the limit and the signal's default pass on to
    // the program.
    console.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 2; trap - XFSZ; exec \"$0\""),
                                              QStringLiteral(CONSOLE_PROGRAM)});
    QVERIFY(console.waitForStarted(5000));
    QByteArray output;
    const bool reported = QTest::qWaitFor([&] {
        output += console.readAll();
        return output.contains("settings file could not be written whole") || console.state() == QProcess::NotRunning;
    }, 15000);
    QTest::qWait(300);
    output += console.readAll();
    const bool running = console.state() == QProcess::Running;
    const int signal = console.exitStatus() == QProcess::CrashExit ? console.exitCode() : 0;
    console.kill();
    console.waitForFinished(5000);
    QVERIFY2(reported && running, qPrintable(QStringLiteral("running %1, signal %2:\n%3")
                                                 .arg(running).arg(signal).arg(QString::fromLocal8Bit(output))));
    ini.setFileName(root.filePath(QStringLiteral("translations/user.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), settings);
}

QTEST_MAIN(tst_WriteFailures)
#include "tst_writefailures.moc"
