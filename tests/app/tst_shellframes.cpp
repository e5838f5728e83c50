#include "alldata.h"
#include "framelessdialog.h"
#include "framelesswindow.h"
#include "loginview.h"
#include "namedchild.h"
#include "settingview.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

enum class Shell { Login, Setting, Store, Recall };

std::unique_ptr<FramelessDialog> build(Shell shell)
{
    switch (shell) {
    case Shell::Login: return std::make_unique<LoginView>();
    case Shell::Setting: return std::make_unique<SettingView>();
    case Shell::Store: return std::make_unique<StoreView>();
    case Shell::Recall: return std::make_unique<UserPresetView>();
    }
    return nullptr;
}

const char *nameOf(Shell shell)
{
    switch (shell) {
    case Shell::Login: return "login";
    case Shell::Setting: return "setting";
    case Shell::Store: return "store";
    case Shell::Recall: return "recall";
    }
    return "";
}

const Shell kShells[] = {Shell::Login, Shell::Setting, Shell::Store, Shell::Recall};

// A press at pos (window coordinates) on whatever widget lies there, as the
// window system delivers it.
void pressAt(QWidget *window, QPoint pos)
{
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, pos);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
}

} // namespace

Q_DECLARE_METATYPE(Shell)
Q_DECLARE_METATYPE(Qt::WindowState)

// The login window and the shell's dialogs without a system frame: their
// window set-up, and moving and resizing them by the mouse, each with the
// window states in which it does neither.
class tst_ShellFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowSetUp_data();
    void windowSetUp();
    void pressHandsTheWindowToTheSystem_data();
    void pressHandsTheWindowToTheSystem();
    void dragMovesTheWindowItself_data();
    void dragMovesTheWindowItself();

private:
    void show(Shell shell, Qt::WindowState state);

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<FramelessDialog> window;
    QList<Qt::Edges> grabs;
    bool systemCan = false;
};

void tst_ShellFrames::init()
{
    // The login and settings windows read the lock's entry of the settings file.
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir::setCurrent(workDir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("translations")));
    AllData::resetToStartValues();
    AllData::initDefaultData();
    grabs.clear();
    systemCan = false;
    FramelessBehaviour::setSystemGrab([this](QWindow *handle, Qt::Edges edges) {
        if (window && handle == window->windowHandle())
            grabs.append(edges);
        return systemCan;
    });
}

void tst_ShellFrames::cleanup()
{
    window.reset();
    FramelessBehaviour::setSystemGrab({});
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    workDir.reset();
}

void tst_ShellFrames::show(Shell shell, Qt::WindowState state)
{
    window = build(shell);
    window->ensureForm();
    window->setGeometry(100, 100, 400, 380);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (state != Qt::WindowNoState)
        window->setWindowState(state);
    QCOMPARE(window->windowState(), Qt::WindowStates(state));
}

void tst_ShellFrames::windowSetUp_data()
{
    QTest::addColumn<Shell>("shell");
    QTest::addColumn<int>("modality");

    // The login is the only window open while it shows; the settings dialog
    // blocks the main window, the preset dialogs every window.
    QTest::newRow("login") << Shell::Login << int(Qt::NonModal);
    QTest::newRow("setting") << Shell::Setting << int(Qt::WindowModal);
    QTest::newRow("store") << Shell::Store << int(Qt::ApplicationModal);
    QTest::newRow("recall") << Shell::Recall << int(Qt::ApplicationModal);
}

void tst_ShellFrames::windowSetUp()
{
    QFETCH(Shell, shell);
    QFETCH(int, modality);

    window = build(shell);
    QCOMPARE(int(window->windowFlags()), 0x4801);
    QCOMPARE(int(window->windowModality()), modality);
    QCOMPARE(window->isModal(), modality != Qt::NonModal);
    QVERIFY(!window->parent());
    // Every window has a title row to drag it by.
    window->ensureForm();
    QVERIFY(namedChild<QLabel>(window.get(), "label_title"));
}

void tst_ShellFrames::pressHandsTheWindowToTheSystem_data()
{
    QTest::addColumn<Shell>("shell");
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<QString>("where");  // "title" or "band"
    QTest::addColumn<int>("edges");      // asked for; -1: nothing asked

    const int none = -1;
    const int move = 0;
    const int corner = int(Qt::BottomEdge | Qt::RightEdge);
    for (Shell shell : kShells) {
        const QByteArray name(nameOf(shell));
        const bool login = shell == Shell::Login;
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow((name + ", " + what).constData()) << shell; };
        row("title") << Qt::WindowNoState << "title" << move;
        // The login's borders resize it only outside the normal state: a
        // press in its band moves it as anywhere else.
        row("band") << Qt::WindowNoState << "band" << (login ? move : corner);
        if (login)
            row("band, full screen") << Qt::WindowFullScreen << "band" << corner;
        row("title, maximized") << Qt::WindowMaximized << "title" << none;
        row("band, maximized") << Qt::WindowMaximized << "band" << none;
    }
}

void tst_ShellFrames::pressHandsTheWindowToTheSystem()
{
    QFETCH(Shell, shell);
    QFETCH(Qt::WindowState, state);
    QFETCH(QString, where);
    QFETCH(int, edges);

    systemCan = true;
    show(shell, state);
    if (QTest::currentTestFailed())
        return;
    if (where == QLatin1String("title")) {
        auto *title = namedChild<QLabel>(window.get(), "label_title");
        pressAt(window.get(), title->geometry().center());
    } else {
        pressAt(window.get(), QPoint(window->width() - 2, window->height() - 2));
    }

    if (edges < 0) {
        QVERIFY(grabs.isEmpty());
    } else {
        QCOMPARE(grabs, QList<Qt::Edges>{Qt::Edges(edges)});
        // The window manager took the press over.
        QVERIFY(!window->frame().dragging());
    }
}

void tst_ShellFrames::dragMovesTheWindowItself_data()
{
    QTest::addColumn<Shell>("shell");
    QTest::addColumn<bool>("maximized");

    for (Shell shell : kShells) {
        const QByteArray name(nameOf(shell));
        QTest::newRow(name.constData()) << shell << false;
        QTest::newRow((name + ", maximized").constData()) << shell << true;
    }
}

void tst_ShellFrames::dragMovesTheWindowItself()
{
    QFETCH(Shell, shell);
    QFETCH(bool, maximized);

    // Where the window system moves nothing, the window follows the mouse.
    show(shell, maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    if (QTest::currentTestFailed())
        return;
    auto *title = namedChild<QLabel>(window.get(), "label_title");
    const QPoint grab = title->rect().center();
    const QPoint before = window->pos();
    QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, grab);
    QCOMPARE(window->frame().dragging(), true);
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(30, 20), title->mapToGlobal(grab + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 20));

    QCOMPARE(window->pos(), maximized ? before : before + QPoint(30, 20));
    QVERIFY(!window->frame().dragging());
}

QTEST_MAIN(tst_ShellFrames)
#include "tst_shellframes.moc"
