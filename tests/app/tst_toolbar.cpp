/*
 * Works the main window's tool bar from outside and checks which dialog a button opens and where,
 * what the menus hold, and what the close, minimise and maximise buttons do. QTest calls init and
 * cleanup around every data row, so each row starts with the fixture set up anew and page calls
 * being recorded. Dialogs are found as top-level widgets, their refreshes are read from the
 * recorded calls, and message boxes go to a handler that answers in place of a user. The main
 * window stays hidden except in the tests that need real pointer positions or window states.
 */
#include "mainwindowfixture.h"

#include "chcopyview.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

// The tool bar's buttons, menus and window buttons.
class tst_ToolBar : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogButtons_data();
    void dialogButtons();
    void copyDialogFollowsTheVariant();
    void identifyingSetsUpNoDialogForm();
    void dialogLargerThanTheDesktop();
    void menus_data();
    void menus();
    void languageMenuChecksTheStartLanguage_data();
    void languageMenuChecksTheStartLanguage();
    void compositeButtonsTakePresses_data();
    void compositeButtonsTakePresses();
    void closeConfirmation_data();
    void closeConfirmation();
    void closeQuestionInEnglish();
    void minimise();
    void maximiseToggle_data();
    void maximiseToggle();

private:
    static QPoint centredCorner(const QWidget *dialog);
};

void tst_ToolBar::initTestCase()
{
    registerSharedTypes();
}

void tst_ToolBar::init()
{
    setUp();
    recordPageCalls();
}

void tst_ToolBar::cleanup()
{
    // The handlers capture locals of the test function by reference, and that function has
    // returned by now. The handler therefore goes first, so that no box asked for during tearDown
    // can reach it.
    MessageBoxes::setHandler({});
    tearDown();
}

// Where a dialog's top left corner belongs when it is centred on the whole virtual desktop, not on
// one screen. On a desktop of 1920 x 1080 a dialog of 400 x 380 lands at (760, 350).
QPoint tst_ToolBar::centredCorner(const QWidget *dialog)
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    return QPoint((desktop.width() - dialog->width()) / 2, (desktop.height() - dialog->height()) / 2);
}

void tst_ToolBar::dialogButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("refresh");

    QTest::newRow("groups") << "ToolBtn_Groups" << "LinkView" << "LinkView.refreshView";
    QTest::newRow("setting") << "ToolBtn_Setting" << "SettingView" << "SettingView.refreshView";
    QTest::newRow("signal") << "ToolBtn_Signal" << "SignalGenView" << "SignalGenView.refreshView";
    QTest::newRow("copy") << "ToolBtn_Copy" << "ChCopyView" << "ChCopyView.refreshView";
    QTest::newRow("store") << "toolButton_Save" << "StoreView" << "StoreView.refreshView";
    QTest::newRow("recall") << "toolButton_Load" << "UserPresetView" << "UserPresetView.refreshView";
}

void tst_ToolBar::dialogButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QString, refresh);

    QWidget *opened = topLevel(dialog);
    QVERIFY(opened);
    // Each opening refreshes again, also after the dialog was closed.
    for (int opening = 0; opening < 2; ++opening) {
        // Hidden before the click in both rounds, so only the click can make the visibility check
        // below pass.
        opened->hide();
        click(button.toLatin1().constData());
        // The list must hold exactly one entry in each round: a second refresh in one opening
        // fails as much as none.
        QCOMPARE(takePageCalls(), QStringList{refresh});
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->pos(), centredCorner(opened));
    }
    // The main window was never shown, and opening a dialog from it must not bring it up.
    QVERIFY(!window->isVisible());
}

void tst_ToolBar::copyDialogFollowsTheVariant()
{
    // A 3 x 6 device identified itself.
    auto *copy = dialog<ChCopyView>();
    QCOMPARE(copy->findChild<QComboBox *>("comboBox_In_Copy")->count(), 0);
    {
        RecordsLock lock;
        // Two literals on purpose: a hex escape takes every hex digit that follows, so "\x01F"
        // would be read as one escape that includes the F.
        AllData::deviceModel = QByteArray("\x01" "F");
    }
    openSession();
    window->ModeChange();
    click("ToolBtn_Copy");
    QCOMPARE(copy->findChild<QComboBox *>("comboBox_In_Copy")->count(), 3);
    QCOMPARE(copy->findChild<QComboBox *>("comboBox_Out_Copy")->count(), 6);
}

void tst_ToolBar::identifyingSetsUpNoDialogForm()
{
    // The forms wait for the first opening, so a connection pays for none.
    {
        RecordsLock lock;
        AllData::deviceModel = QByteArray("\x01" "F");
    }
    openSession();
    window->ModeChange();
    // The title label stands for the whole form: as long as it cannot be found, the dialog's
    // widgets have not been built. The name is passed as the message so that a failure tells which
    // dialog was set up too early.
    for (const char *name : {"LinkView", "SignalGenView", "SettingView", "StoreView", "UserPresetView", "ChCopyView"})
        QVERIFY2(!topLevel(QLatin1String(name))->findChild<QLabel *>(QStringLiteral("label_title")), name);
    // The copy dialog opens with the lists of the variant it was told while
    // it had no form.
    click("ToolBtn_Copy");
    auto *copy = topLevel<ChCopyView>();
    QCOMPARE(copy->findChild<QComboBox *>(QStringLiteral("comboBox_In_Copy"))->count(), 3);
    QCOMPARE(copy->findChild<QComboBox *>(QStringLiteral("comboBox_Out_Copy"))->count(), 6);
}

void tst_ToolBar::dialogLargerThanTheDesktop()
{
    QWidget *store = topLevel(QStringLiteral("StoreView"));
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    // Three and five pixels too large, so both differences are negative and odd: (-3 / 2, -5 / 2)
    // gives (-1, -2), where rounding down would give (-2, -3). The expected corner is written out
    // instead of taken from centredCorner, which would only repeat the same arithmetic.
    store->setFixedSize(desktop + QSize(3, 5));
    click("toolButton_Save");
    // Halves round toward zero: -3 / 2 is -1.
    QCOMPARE(store->pos(), QPoint(-1, -2));
}

void tst_ToolBar::menus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("actions");

    QTest::newRow("project") << "ToolBtn_Project" << "Project" << QStringList{"Open Project", "Save Project"};
    QTest::newRow("language") << "ToolBtn_Language" << "语言" << QStringList{"中文", "英文"};
}

void tst_ToolBar::menus()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, actions);

    auto *host = child<QToolButton>(button.toLatin1().constData());
    QMenu *menu = host->menu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, actions);
    QCOMPARE(host->arrowType(), Qt::NoArrow);
    // The rule has to name this very button, for example
    // QToolButton#ToolBtn_Project::menu-indicator, so renaming a button means changing its style
    // sheet too.
    QVERIFY(host->styleSheet().contains(QStringLiteral("QToolButton#%1::menu-indicator").arg(button)));
    QVERIFY(host->styleSheet().contains(QLatin1String("image: none;")));

    // The press opens the menu at once; the button reports no click.
    QSignalSpy clicked(host, &QToolButton::clicked);
    QWidget *popup = nullptr;
    // Queued before the press because the open menu runs its own event loop inside mousePress,
    // which does not return until the menu closes. The timer fires in that loop, notes the popup
    // and closes it. If no popup is open at that moment, the pointer stays null and the comparison
    // below fails.
    QTimer::singleShot(0, menu, [&] {
        popup = QApplication::activePopupWidget();
        menu->close();
    });
    QTest::mousePress(host, Qt::LeftButton);
    QTest::mouseRelease(host, Qt::LeftButton);
    QCOMPARE(popup, menu);
    QCOMPARE(clicked.count(), 0);
}

void tst_ToolBar::languageMenuChecksTheStartLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("checked");

    QTest::newRow("Chinese") << 0 << "actionChinese";
    QTest::newRow("English") << 1 << "actionEnglish";
}

void tst_ToolBar::languageMenuChecksTheStartLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, checked);

    // The start language must be in place before the constructor runs, so the window made by init
    // is dropped and a new one is built.
    window.reset();
    AllData::language = language;
    window = std::make_unique<MainWindow>();
    auto *chinese = child<QAction>("actionChinese");
    auto *english = child<QAction>("actionEnglish");
    // Both actions are compared in each row, so two checked entries fail as well as none: with
    // language 1 the Chinese one must be off.
    QCOMPARE(chinese->isChecked(), checked == QLatin1String("actionChinese"));
    QCOMPARE(english->isChecked(), checked == QLatin1String("actionEnglish"));
    // Checking at start switched nothing: the setting is still unwritten.
    QVERIFY(!QFile::exists(AllData::iniFile));
}

void tst_ToolBar::compositeButtonsTakePresses_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("onIcon");

    // Eight buttons with two rows each, one for the icon and one for the caption. The names mix
    // the prefixes ToolBtn_, ToolButton_ and toolButton_, and object names are case-sensitive.
    for (const char *name : {"ToolBtn_Signal", "ToolButton_Gain", "ToolButton_Delay", "ToolButton_Comp",
                             "ToolButton_Matrix", "toolButton_Save", "toolButton_Load", "ToolBtn_connect"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 icon").arg(name))) << name << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 caption").arg(name))) << name << false;
    }
}

void tst_ToolBar::compositeButtonsTakePresses()
{
    QFETCH(QString, button);
    QFETCH(bool, onIcon);

    // The click below needs a laid-out window with a native handle. Before the first show,
    // windowHandle() may be null and the parts may not have their final places.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *host = child<QToolButton>(button.toLatin1().constData());
    // The icon is a tool button of its own, the caption a label.
    QWidget *part = onIcon ? static_cast<QWidget *>(host->findChild<QToolButton *>())
                           : static_cast<QWidget *>(host->findChild<QLabel *>());
    QVERIFY(part);
    QVERIFY(part->isVisible());
    QVERIFY(!part->size().isEmpty());

    // The spy listens to the outer button while the click aims at the middle of a widget inside
    // it. The row passes only if that part lets the press through or hands it on, and only if this
    // makes one click and not two.
    QSignalSpy clicked(host, &QToolButton::clicked);
    // Through the window, so the press lands where the pointer is.
    const QPoint at = part->mapTo(window.get(), part->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicked.count(), 1);
}

void tst_ToolBar::closeConfirmation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("OK ends the program") << int(QMessageBox::Ok) << 0;
    // The 7 comes from the test itself, which ends the loop with it when the answer has left the
    // program running.
    QTest::newRow("No keeps it") << int(QMessageBox::No) << 7;
    // A box closed without a choice has to count as a refusal, not as consent.
    QTest::newRow("box closed keeps it") << int(QMessageBox::NoButton) << 7;
}

void tst_ToolBar::closeConfirmation()
{
    QFETCH(int, answer);
    QFETCH(int, exitCode);

    int boxes = 0;
    MessageBoxes::setHandler([&](MessageBoxes::Kind kind, QWidget *parent, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons) {
        ++boxes;
        // A failed QCOMPARE leaves its function with a plain return, which the handler cannot do
        // since it must return a button. The checks therefore sit in a void lambda called on the
        // spot, and the answer is given even when one of them fails.
        [&] {
            QCOMPARE(kind, MessageBoxes::Kind::Information);
            QCOMPARE(parent, static_cast<QWidget *>(window.get()));
            QCOMPARE(title, QStringLiteral("Veltrane-2.2"));
            QCOMPARE(text, QStringLiteral("是否关闭软件！"));
            QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::No);
        }();
        return QMessageBox::StandardButton(answer);
    });
    QSignalSpy toCore(window.get(), &MainWindow::sigDataChange);
    QSignalSpy identifies(window.get(), &MainWindow::sigIdentify);
    QSignalSpy disconnects(window.get(), &MainWindow::sigAnnounceDisconnect);

    // Pressed inside the application's event loop; a loop still running
    // after the press is ended with 7. The context object drops that exit
    // if the loop is already over.
    QObject context;
    // An exit requested before exec() has started would have no effect, so the press is queued to
    // run inside the loop.
    QTimer::singleShot(0, &context, [&] {
        click("toolButton_Close");
        QTimer::singleShot(0, &context, [] { QCoreApplication::exit(7); });
    });
    QCOMPARE(QCoreApplication::exec(), exitCode);
    QCOMPARE(boxes, 1);
    // Holds for every answer, OK included: closing by this button emits no data change, no
    // identify and no disconnect signal.
    QCOMPARE(toCore.count(), 0);
    QCOMPARE(identifies.count(), 0);
    QCOMPARE(disconnects.count(), 0);
}

void tst_ToolBar::closeQuestionInEnglish()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/language/en.qm")));
    // Installed when the main window already exists, so a question text fixed while the window was
    // being built would still be Chinese.
    QCoreApplication::installTranslator(&english);
    QString asked;
    MessageBoxes::setHandler([&](MessageBoxes::Kind, QWidget *, const QString &, const QString &text,
                                 QMessageBox::StandardButtons) {
        asked = text;
        // Refusing keeps the close from going ahead, since only the text matters here. If no box
        // is asked for at all, the recorded text stays empty and the comparison fails.
        return QMessageBox::No;
    });
    click("toolButton_Close");
    // Removed before the comparison, because a failing QCOMPARE returns at once and would skip
    // this line.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(asked, QStringLiteral("Whether to close the software!"));
}

void tst_ToolBar::minimise()
{
    window->show();
    click("toolButton_Min");
    // Looks at the minimised bit alone, so other state bits may be set beside it. maximiseToggle
    // compares the whole state.
    QVERIFY(window->windowState().testFlag(Qt::WindowMinimized));
}

void tst_ToolBar::maximiseToggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowMaximized);
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << int(Qt::WindowNoState);
    // Only the plain normal and the plain maximised state are switched. From here on the rows
    // expect the click to leave the state as it was.
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << int(Qt::WindowMinimized);
    QTest::newRow("full screen") << int(Qt::WindowFullScreen) << int(Qt::WindowFullScreen);
    // The maximised bit is set but is not alone, and the state must stay. A slot that tested just
    // that bit would return the window to normal and fail this row.
    QTest::newRow("maximised and active") << int(Qt::WindowMaximized | Qt::WindowActive)
                                          << int(Qt::WindowMaximized | Qt::WindowActive);
}

void tst_ToolBar::maximiseToggle()
{
    QFETCH(int, before);
    QFETCH(int, after);

    window->show();
    window->setWindowState(Qt::WindowStates(before));
    // The button is hidden at start; its click still reaches the slot.
    child<QToolButton>("toolButton_Max")->click();
    QCOMPARE(int(window->windowState()), after);
}

QTEST_MAIN(tst_ToolBar)
#include "tst_toolbar.moc"
