/*
 * Triggers the main window's open and save actions and compares the records, the message boxes and
 * the requests to push the state with what the file at hand should cause. A handler stands in for
 * the file dialogs and returns a path the test set beforehand, so a test chooses a path, triggers
 * an action and then reads the lists and the spy that init() set up. The spy needs the window, so
 * it is made after setUp() and dropped before tearDown(). Files are written as raw bytes, which
 * lets a test damage an image at a known place. The last test takes the handler away and works the
 * real save dialog from a timer.
 */
#include "loopback.h"
#include "mainwindowfixture.h"

#include "filedialogs.h"
#include "carriedstate.h"
#include "fifowatch.h"
#include "statefixtures.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

// fromHex() skips characters that are not hex digits, so spaces can mark the fields: "F0F1F2 04"
// gives the four bytes F0, F1, F2 and 04.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// One call of the dialog handler, kept so that a test can check how the dialog was asked for after
// it has returned.
struct Dialog
{
    FileDialogs::Kind kind;
    QString caption;
    QString dir;
    QString filter;
};

}

// Saving and opening project files from the Project menu, and the push of an
// opened project to the device.
class tst_ProjectFiles : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAndOpenAgain();
    void openedProjectIsPushed();
    void oneByteFile();
    void unreadableFile_data();
    void unreadableFile();
    void notAProject_data();
    void notAProject();
    void sizeLimit_data();
    void sizeLimit();
    void cancelledDialogs();
    void saveReplacesTheOldFile();
    void saveThatCannotWrite();
    void savedNameGetsTheSuffix_data();
    void savedNameGetsTheSuffix();

private:
    // The handler returns this path for Save and Open alike until the next choose(). An empty path
    // is how a cancelled dialog looks.
    void choose(const QString &path) { chosen = path; }
    void open() { child<QAction>("actionOpenProject")->trigger(); }
    void save() { child<QAction>("actionSaveProject")->trigger(); }
    QString path(const char *name) const { return workDir->filePath(QLatin1String(name)); }
    // The checks inside return from this helper alone: the test is marked as failed, but the
    // caller runs on. The file closes when the helper ends, so the bytes are on disk before the
    // window reads them.
    static void writeFile(const QString &path, const QByteArray &bytes);
    // Pushes of the whole state asked of the core since the last take.
    int takePushes()
    {
        // The count has to be read before the clear, which makes the next take start from zero.
        const int n = int(pushes->count());
        pushes->clear();
        return n;
    }

    QString chosen;
    QList<Dialog> dialogs;
    // The texts of the message boxes in the order they came, filled through noteBoxes().
    QStringList boxes;
    // Bound to the window of the current test, so init() makes a new one each time.
    std::unique_ptr<QSignalSpy> pushes;
};

void tst_ProjectFiles::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_ProjectFiles::init()
{
    setUp();
    recordPageCalls();
    chosen.clear();
    dialogs.clear();
    boxes.clear();
    pushes = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigPushState);
    FileDialogs::setHandler([this](FileDialogs::Kind kind, QWidget *parent, const QString &caption,
                                   const QString &dir, const QString &filter) {
        // A dialog asked for with another parent is not noted, so the checks on the number of
        // dialogs also check the parent.
        if (parent == window.get())
            dialogs.append(Dialog{kind, caption, dir, filter});
        return chosen;
    });
    noteBoxes(boxes);
}

void tst_ProjectFiles::cleanup()
{
    // The handlers are static and would otherwise stay in force after the test that set them.
    FileDialogs::setHandler({});
    MessageBoxes::setHandler({});
    pushes.reset();
    // The link is static as well and outlives the window. A device set by one test must not be
    // there for the next.
    AllData::deviceLink = SendType{};
    tearDown();
}

void tst_ProjectFiles::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void tst_ProjectFiles::saveAndOpenAgain()
{
    // A fixed seed gives the same state on each run, so a failure can be repeated.
    QRandomGenerator rng(31);
    randomState(AllData::state, rng, 0x12, 300);
    // Both copies are taken before saving: the image is compared with the file, the state with
    // what comes back from it.
    const DeviceState saved = AllData::state;
    const QByteArray image = AllData::stateImage();

    choose(path("setup.ov"));
    save();
    QCOMPARE(boxes, QStringList{"数据保存完成！"});
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), image);
    file.close();

    // Something else in the records, then the file again.
    randomState(AllData::state, rng, 0x81, 100);
    // Drops the calls noted so far, so that a refresh found below was caused by the opening.
    takePageCalls();
    open();
    QCOMPARE(boxes.last(), QStringLiteral("数据打开完成！"));
    // The states are compared rather than their images, as a field that the image leaves out would
    // go unnoticed between two images. The text returned is empty when they agree and becomes the
    // failure message when they don't.
    const QString diff = difference(saved, AllData::state);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The pages show what was opened.
    QVERIFY(takePageCalls().contains(QStringLiteral("widget_In.refreshView")));

    QCOMPARE(dialogs.size(), 2);
    QCOMPARE(dialogs.at(0).kind, FileDialogs::Kind::Save);
    QCOMPARE(dialogs.at(0).caption, QStringLiteral("保存数据"));
    QCOMPARE(dialogs.at(1).kind, FileDialogs::Kind::Open);
    QCOMPARE(dialogs.at(1).caption, QStringLiteral("打开数据"));
    for (const Dialog &d : qAsConst(dialogs)) {
        QCOMPARE(d.dir, QStringLiteral("data"));
        QCOMPARE(d.filter, QStringLiteral("Orvel Files(*.ov)"));
    }
}

void tst_ProjectFiles::openedProjectIsPushed()
{
    // The project is built outside AllData, so the records can match it only by reading the file.
    DeviceState project;
    QRandomGenerator rng(32);
    randomState(project, rng, 0x12, 257);
    writeFile(path("push.ov"), AllData::stateImage(project));
    AllData::deviceLink = SendType{ConnectionKind::Udp, Loopback::ProjectFiles};
    takePageCalls();

    choose(path("push.ov"));
    open();
    // The records hold the project, the pages show it, and the core is asked
    // to send it to the device.
    QCOMPARE(AllData::stateImage(), AllData::stateImage(project));
    QVERIFY(takePageCalls().contains(QStringLiteral("widget_In.refreshView")));
    QCOMPARE(takePushes(), 1);
    QCOMPARE(boxes, QStringList{"数据打开完成！"});
}

// E1 with no record after it still counts as a project. It changes nothing in the state, yet
// opening it runs the whole course: the success box, the page refresh and one push.
void tst_ProjectFiles::oneByteFile()
{
    const QByteArray before = AllData::stateImage();
    writeFile(path("one.ov"), hex("E1"));
    AllData::deviceLink = SendType{ConnectionKind::Udp, Loopback::ProjectFiles};
    takePageCalls();

    choose(path("one.ov"));
    open();
    QCOMPARE(boxes, QStringList{"数据打开完成！"});
    QCOMPARE(AllData::stateImage(), before);
    QVERIFY(takePageCalls().contains(QStringLiteral("widget_In.refreshView")));
    QCOMPARE(takePushes(), 1);
}

void tst_ProjectFiles::unreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("missing file") << "missing";
    // Neither is opened: a FIFO's open waits for a writer, a device never ends.
    QTest::newRow("FIFO") << "FIFO";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("folder") << "folder";
}

void tst_ProjectFiles::unreadableFile()
{
    QFETCH(QString, kind);
    const QString picked = path("picked.ov");
    std::unique_ptr<FifoWatch> fifo;
    // "missing" has no branch, because leaving the path alone is all it needs.
    if (kind == QLatin1String("empty")) {
        writeFile(picked, QByteArray());
    } else if (kind == QLatin1String("FIFO")) {
        // The watch has to live until the check after open(), so it is held outside the branch.
        fifo = std::make_unique<FifoWatch>(picked);
        QVERIFY(fifo->isMade());
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), picked));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(workDir->path()).mkdir(QStringLiteral("picked.ov")));
    }
    // With a link set, the absence of a push below can't be put down to there being no device.
    AllData::deviceLink = SendType{ConnectionKind::Udp, Loopback::ProjectFiles};
    const QByteArray before = AllData::stateImage();

    choose(picked);
    open();
    if (fifo)
        QVERIFY(!fifo->wasOpened());
    QCOMPARE(boxes, QStringList{"数据出错！"});
    QCOMPARE(AllData::stateImage(), before);
    QCOMPARE(takePushes(), 0);
}

void tst_ProjectFiles::notAProject_data()
{
    QTest::addColumn<QByteArray>("content");

    DeviceState other;
    QRandomGenerator rng(33);
    randomState(other, rng, 0x08, 120);
    const QByteArray image = AllData::stateImage(other);
    // Where the first record with command byte 04 begins. The rows below cut or insert there, so
    // what comes before it stays a run of whole records.
    const int peq = image.indexOf(hex("F0F1F2 04"));

    // The letter E is the byte 45, so just the leading byte is wrong and the records after it are
    // intact.
    QTest::newRow("first byte not E1") << QByteArray("E" + image.mid(1));
    QTest::newRow("text file") << QByteArray("gain=12\ndelay=3\n");
    QTest::newRow("bytes before the first record") << QByteArray(hex("E1 00") + image.mid(1));
    // The faulty record follows a complete image. All the records before it could be read, and
    // still none of them may be applied.
    QTest::newRow("unknown command byte") << QByteArray(image + hex("F0F1F2 77 000000 01"));
    QTest::newRow("image cut inside a record") << image.left(peq + 40);
    // Nine data bytes follow the address. The record goes in at a record boundary, so the records
    // on both sides of it stay well formed.
    QTest::newRow("record longer than its layout") << QByteArray(image.left(peq) + hex("F0F1F2 07 000003 0001000200030004 05")
                                                                 + image.mid(peq));
    QTest::newRow("coefficients cut short") << image.left(image.size() - 3);
}

void tst_ProjectFiles::notAProject()
{
    QFETCH(QByteArray, content);
    QRandomGenerator rng(34);
    // The state is made unlike the start values, so a refused file that reset the records would be
    // noticed too.
    randomState(AllData::state, rng, 0x40, 50);
    const QByteArray before = AllData::stateImage();
    writeFile(path("foreign.ov"), content);
    AllData::deviceLink = SendType{ConnectionKind::Udp, Loopback::ProjectFiles};
    takePageCalls();

    choose(path("foreign.ov"));
    open();
    QCOMPARE(boxes, QStringList{"这不是有效的工程文件，未做任何更改！"});
    QCOMPARE(AllData::stateImage(), before);
    QCOMPARE(takePushes(), 0);
    // The pages are not even refreshed, unlike after the one-byte file, where nothing changed
    // either.
    QVERIFY(takePageCalls().isEmpty());
}

void tst_ProjectFiles::sizeLimit_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("opened");

    // E1 and n gain records of 11 bytes: 95325 of them make 1 MB exactly.
    QTest::newRow("1 MB opens") << 95325 << true;
    // 1 + 95325 × 11 is 1048576 bytes, which is 1024 × 1024. One more record makes 1048587.
    QTest::newRow("one record more is no project") << 95326 << false;
}

void tst_ProjectFiles::sizeLimit()
{
    QFETCH(int, records);
    QFETCH(bool, opened);
    // 3 + 1 + 3 + 4 bytes make the 11 of a record. It is the same record each time, so the outcome
    // does not depend on how many are read.
    const QByteArray gains = hex("F0F1F2 01 000003 0A0B0C0D");
    QByteArray image = hex("E1");
    for (int i = 0; i < records; ++i)
        image += gains;
    writeFile(path("large.ov"), image);
    AllData::deviceLink = SendType{ConnectionKind::Udp, Loopback::ProjectFiles};
    const QByteArray before = AllData::stateImage();

    choose(path("large.ov"));
    open();
    if (opened) {
        QCOMPARE(boxes, QStringList{"数据打开完成！"});
        // The record's address ends in 3 and its data in 0D: channel 3 takes the last of the four
        // data bytes as its gain.
        QCOMPARE(int(AllData::channelTable[3].gain), 0x0D);
        QCOMPARE(takePushes(), 1);
    } else {
        // The records are well formed, as the row before shows, so the size alone is the ground
        // for refusing.
        QCOMPARE(boxes, QStringList{"这不是有效的工程文件，未做任何更改！"});
        QCOMPARE(AllData::stateImage(), before);
        QCOMPARE(takePushes(), 0);
    }
}

// An empty path ends both actions quietly: each dialog was asked for, but there is no box, no
// push, no change and no file.
void tst_ProjectFiles::cancelledDialogs()
{
    const QByteArray before = AllData::stateImage();
    choose(QString());
    open();
    save();
    QCOMPARE(dialogs.size(), 2);
    QVERIFY(boxes.isEmpty());
    QCOMPARE(takePushes(), 0);
    QCOMPARE(AllData::stateImage(), before);
    QVERIFY(QDir(workDir->path()).entryList(QDir::Files).isEmpty());
}

void tst_ProjectFiles::saveReplacesTheOldFile()
{
    // A longer file stood there: nothing of it may remain.
    writeFile(path("old.ov"), QByteArray(8000, 'x'));
    choose(path("old.ov"));
    save();
    QCOMPARE(boxes, QStringList{"数据保存完成！"});
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), AllData::stateImage());
}

// The folder in the path does not exist, so the file can't be created. The user gets the error box
// and not the one for a finished save.
void tst_ProjectFiles::saveThatCannotWrite()
{
    choose(path("no-such-folder/setup.ov"));
    save();
    QCOMPARE(boxes, QStringList{"数据出错！"});
    QVERIFY(!QFile::exists(chosen));
}

void tst_ProjectFiles::savedNameGetsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existed");

    QTest::newRow("no suffix") << "show1" << "show1.ov" << false;
    QTest::newRow("suffix typed") << "show2.ov" << "show2.ov" << false;
    // The dialog asks about the file it will write, not the name typed.
    QTest::newRow("suffixed file there") << "show3" << "show3.ov" << true;
}

// The real save dialog, with the name typed as a user would.
void tst_ProjectFiles::savedNameGetsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existed);

    // Without a handler the real dialog opens, which is what adds the suffix and asks about
    // replacing.
    FileDialogs::setHandler({});
    // The window asks for its dialogs in "data", as saveAndOpenAgain() checks, so the typed name
    // ends up in this folder.
    QVERIFY(QDir(workDir->path()).mkdir(QStringLiteral("data")));
    const QDir folder(path("data"));
    if (existed)
        writeFile(folder.filePath(written), QByteArray(8000, 'x'));

    // Types the name into the dialog and accepts it; answers Yes to the
    // question about replacing a file, noting it.
    QString question;
    bool typedIn = false;
    QElapsedTimer clock;
    clock.start();
    QTimer user;
    // save() does not return while the dialog is open. The timer fires inside the dialog's own
    // event loop and plays the user from there.
    connect(&user, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // After ten seconds each tick closes whatever dialog is open, so save() returns and the
        // checks below fail instead of the test hanging.
        if (clock.elapsed() > 10000) {
            if (modal)
                modal->close();
            return;
        }
        // While the question is up, it is the active modal widget in place of the file dialog
        // behind it.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typedIn) {
            // The dialog can still be the active one on the next tick, and the name must not be
            // typed and accepted twice.
            typedIn = true;
            namedChild<QLineEdit>(dialog, "fileNameEdit")->setText(typed);
            // Queued, so that this slot returns first. accept() may open the replace question and
            // wait in it, and the timer can't fire again to answer while its slot is still
            // running.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    user.start(20);
    save();
    user.stop();

    QVERIFY(typedIn);
    QCOMPARE(boxes, QStringList{"数据保存完成！"});
    if (existed)
        QVERIFY2(question.contains(written), qPrintable(question));
    else
        QCOMPARE(question, QString());
    // The one file there is the project, and Open's filter lists it.
    QCOMPARE(folder.entryList(QDir::Files), QStringList{written});
    QFile file(folder.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), AllData::stateImage());
    QString filter;
    FileDialogs::setHandler([&](FileDialogs::Kind, QWidget *, const QString &, const QString &, const QString &f) {
        filter = f;
        return folder.filePath(written);
    });
    open();
    QCOMPARE(boxes.last(), QStringLiteral("数据打开完成！"));
    // Takes what stands between the brackets, so "Orvel Files(*.ov)" gives "*.ov". The split at
    // spaces allows for a filter with several patterns.
    const QRegularExpressionMatch patterns = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filter);
    QVERIFY2(patterns.hasMatch(), qPrintable(filter));
    QCOMPARE(folder.entryList(patterns.captured(1).split(QLatin1Char(' ')), QDir::Files), QStringList{written});
}

QTEST_MAIN(tst_ProjectFiles)
#include "tst_projectfiles.moc"
