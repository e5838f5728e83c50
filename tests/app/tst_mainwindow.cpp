/*
 * Drives one main window per test through button clicks, direct calls and queued messages, then
 * reads back what its pages, dialogs and labels show. Each test runs between init() and cleanup(),
 * which wrap the fixture's setUp() and tearDown(), and slots ending in _data feed rows to the test
 * of the same name. Device identity, link and language live in static AllData members, so a test
 * writes those first and then calls the window method that acts on them. The settings file is
 * shared in the same way: the language tests write it, remove it or block it to see how the window
 * reacts. Tests that need a translator keep it in a member, so that cleanup() can remove it once
 * the window is gone.
 */
#include "alldata.h"
#include "chcopyview.h"
#include "comp_gate_view.h"
#include "delay_view.h"
#include "deqview.h"
#include "dpeqdrawview.h"
#include "equalizerview.h"
#include "firgraphview.h"
#include "firview.h"
#include "framelesswindow.h"
#include "gain_view.h"
#include "geqview.h"
#include "linkview.h"
#include "loopback.h"
#include "mainwindowfixture.h"
#include "namedchild.h"
#include "matrix_view.h"
#include "messagetypes.h"
#include "peqview.h"
#include "settingview.h"
#include "signalgenview.h"
#include "startup.h"
#include "storeview.h"
#include "switchbutton.h"
#include "userpresetview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTest>

#include <memory>

// QObject comes first among the bases because moc requires it. The fixture is a private base, so
// its window and its helpers such as child(), click() and dialog() read like members here without
// becoming part of the public interface. Qt Test calls the private slots in the order of
// declaration and treats initTestCase, init, cleanup and the _data names specially; the two
// helpers further down are plain methods, so they are not run as tests.
class tst_MainWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void framelessMoveAndResize();
    void channelButtons_data();
    void channelButtons();
    void inputEqPages_data();
    void inputEqPages();
    void hiddenEqPageReloadsWhenShown();
    void dynamicBandSelectionIsShared_data();
    void dynamicBandSelectionIsShared();
    void outputEditorChoice();
    void functionPages_data();
    void functionPages();
    void pageButtonsKeepTheirPlace_data();
    void pageButtonsKeepTheirPlace();
    void deviceVariant_data();
    void deviceVariant();
    void threeBySixDeviceMovesAHiddenSelection_data();
    void threeBySixDeviceMovesAHiddenSelection();
    void deviceIdLabel_data();
    void deviceIdLabel();
    void noticesReachTheCore_data();
    void noticesReachTheCore();
    void settingsDialogWiring();
    void languageSwitch_data();
    void languageSwitch();
    void languageChoiceIsStored();
    void noCatalogueKeepsFormTexts();
    void startTranslationGoesBeforeQueuedNotices();

private:
    void installStartTranslator(int language);
    QString storedLanguage() const;

    // Null unless a test asked for a start-up translator. This object owns it, and cleanup()
    // deletes it; the window is only handed the pointer.
    QTranslator *translator = nullptr;
};

// Runs once, ahead of the first init(), so the types and fonts are registered before any test's
// setUp().
void tst_MainWindow::initTestCase()
{
    registerSharedTypes();
    Startup::installFonts();
}

void tst_MainWindow::init()
{
    setUp();
}

// The order matters. The window goes first because it was handed the translator's pointer, and
// because removing a translator makes Qt announce a language change to the top-level widgets still
// alive. The fixture's own tearDown() comes last, when nothing built by the test remains.
void tst_MainWindow::cleanup()
{
    window.reset();
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        // One test object serves all tests, so the pointer must be null again; otherwise the
        // cleanup after a test without a translator would delete the old one a second time.
        translator = nullptr;
    }
    tearDown();
}

// Follows the path of a program start: the language number goes into the settings file,
// readSettings() picks it up from there and returns the translator, and the window receives it.
// Call it at most once per test, since the member holds a single translator. If the settings
// cannot be written, QVERIFY leaves the helper at that point and the translator stays null.
void tst_MainWindow::installStartTranslator(int language)
{
    QDir().mkpath(QStringLiteral("translations"));
    QVERIFY(AllData::writeIni(AllData::iniFile, QStringLiteral("language"), QString::number(language)));
    translator = Startup::readSettings(nullptr);
    window->setTranslator(translator);
}

// Reads the file through a QSettings object of its own instead of asking the window or AllData, so
// the result is what a next start would find. A missing file or key gives an empty string, which
// differs from both stored values, "0" and "1".
QString tst_MainWindow::storedLanguage() const
{
    QSettings ini(AllData::iniFile, QSettings::IniFormat);
    return ini.value(QStringLiteral("config/language")).toString();
}

// Checks the state right after setUp(), with no click and without showing the window. For widgets
// inside the window it asks isHidden(), which reports an explicit hide; isVisible() would be false
// for each of them as long as the window itself is not shown.
void tst_MainWindow::construction()
{
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->windowTitle(), QStringLiteral("Veltrane-2.2"));
    QVERIFY(!window->isVisible());
    QCOMPARE(child<QLabel>("label_Version")->text(), QStringLiteral("V9.9.9"));
    QCOMPARE(child<QLabel>("label_Ip")->text(), Loopback::MainWindowIp);
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:000"));
    QVERIFY(child<QToolButton>("toolButton_Max")->isHidden());
    QCOMPARE(child<QWidget>("widget_Func")->width(), 73);
    QVERIFY(child<QLabel>("overlayLabel")->isHidden());
    // The channel defaults are written before any page is built.
    QCOMPARE(AllData::presetNames[31], QStringLiteral("UserPreset 32"));

    // Page hosting.
    auto *eq = child<QStackedWidget>("stackedWidget_EQ");
    // qobject_cast yields null for a wrong class as well as for a missing page, so one check
    // covers both. The positions matter beyond this test: other tests identify the pages by these
    // same index numbers.
    QVERIFY(qobject_cast<DeqView *>(eq->widget(0)));
    QVERIFY(qobject_cast<GeqView *>(eq->widget(1)));
    QVERIFY(qobject_cast<PeqView *>(eq->widget(2)));
    auto *func = child<QStackedWidget>("stackedWidget_Func");
    QVERIFY(qobject_cast<Gain_View *>(func->widget(0)));
    QVERIFY(qobject_cast<Delay_View *>(func->widget(1)));
    QVERIFY(qobject_cast<Comp_Gate_View *>(func->widget(2)));
    QVERIFY(qobject_cast<Matrix_View *>(func->widget(3)));
    // The search starts at the stack's page and not at the window, so it also proves that the view
    // sits inside that page, at whatever depth.
    QVERIFY(child<QStackedWidget>("stackedWidget")->widget(0)->findChild<EqualizerView *>("widget_Out"));
    QVERIFY(child<QStackedWidget>("stackedWidget")->widget(1)->findChild<FirGraphView *>("widget_Fir_View"));
    QVERIFY(child<QStackedWidget>("stackedWidget_Out")->widget(0)->findChild<PeqView *>("widget_Peq"));
    QVERIFY(child<QStackedWidget>("stackedWidget_Out")->widget(1)->findChild<FirView *>("widget_Fir"));
    QCOMPARE(eq->currentIndex(), 0);
    QCOMPARE(func->currentIndex(), 0);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QStackedWidget>("stackedWidget_Out")->currentIndex(), 0);

    // Input A on DEQ, output 1 on the output PEQ, FIR loaded for output 1.
    const TypeNumCH inputA(TypeNumCH::Input, 0);
    const TypeNumCH output1(TypeNumCH::Output, 0);
    // The first load has to reach the graph and the page below it alike: the graph in DEQ mode,
    // both on input A. The output side is checked in the same way, with the FIR views loaded
    // although their pages are not in front.
    QCOMPARE(child<EqualizerView>("widget_In")->mode(), 1);
    QCOMPARE(child<EqualizerView>("widget_In")->shownChannel(), inputA);
    QCOMPARE(child<DeqView>("page_Deq")->shownChannel(), inputA);
    QCOMPARE(child<EqualizerView>("widget_Out")->mode(), 3);
    QCOMPARE(child<EqualizerView>("widget_Out")->shownChannel(), output1);
    QCOMPARE(child<PeqView>("widget_Peq")->shownChannel(), output1);
    QCOMPARE(child<FirView>("widget_Fir")->shownChannel(), output1);
    QCOMPARE(child<FirGraphView>("widget_Fir_View")->shownChannel(), output1);

    // Every channel button shows while no device has identified itself.
    for (const char *name : {"ToolBtn_In4", "ToolBtn_Out7", "ToolBtn_Out8"})
        QVERIFY(!child<QToolButton>(name)->isHidden());
    QVERIFY(child<QToolButton>("ToolBtn_In1")->isChecked());
    QVERIFY(child<QToolButton>("ToolBtn_Out1")->isChecked());
    QVERIFY(child<QToolButton>("ToolButton_Gain")->isChecked());

    // The six dialogs are top-level windows of their own, hidden.
    const QList<QWidget *> dialogs{dialog<LinkView>(), dialog<SignalGenView>(), dialog<SettingView>(),
                                   dialog<StoreView>(), dialog<UserPresetView>(), dialog<ChCopyView>()};
    // Having no parent, the dialogs are not found by a search from the window. That is why
    // noticesReachTheCore() looks through the application's top-level windows for them.
    for (QWidget *d : dialogs) {
        QVERIFY(!d->parent());
        QVERIFY(!d->isVisible());
    }
    QCOMPARE(dialog<SettingView>()->windowModality(), Qt::WindowModal);
    // The switch starts off, so settingsDialogWiring() can take a switch that is on as proof that
    // the key state arrived.
    QVERIFY(!dialog<SettingView>()->findChild<SwitchButton *>("widget_sw")->isChecked());
}

// Without a system frame the window hands presses to the window manager:
// a press in a border band resizes it, a press on an area no control takes
// moves it; neither while it is maximised, as it opens.
void tst_MainWindow::framelessMoveAndResize()
{
    // One entry per press that the window hands on. An empty set of edges stands for a move, a
    // filled one for a resize from those edges.
    QList<Qt::Edges> grabs;
    // The hook takes the place of the system's own move or resize, which a test could not observe.
    // It refers to the local list, hence the reset at the end of the test.
    FramelessBehaviour::setSystemGrab([&grabs](QWindow *, Qt::Edges edges) {
        grabs.append(edges);
        return true;
    });
    window->setGeometry(100, 100, 1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The version label takes no presses: a press on it moves the window.
    auto *label = child<QLabel>("label_Version");
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    // The bottom-right corner resizes from both edges.
    const QPoint corner(window->width() - 2, window->height() - 2);
    // The point lies two pixels short of the width and height: in a window of 1000 x 700 it is
    // (998, 698), still inside and within both the right and the bottom border band. It is worked
    // out from the actual size, which the window manager may have changed.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, corner);
    // Two presses give exactly two entries in the order they were made, so the releases must not
    // add one of their own.
    QCOMPARE(grabs, (QList<Qt::Edges>{Qt::Edges(), Qt::BottomEdge | Qt::RightEdge}));

    grabs.clear();
    window->showMaximized();
    // The same press that moved the window before. The list was cleared, so an entry now could
    // only come from the maximised state.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QVERIFY(grabs.isEmpty());
    FramelessBehaviour::setSystemGrab({});
}

// Channel indexes count from zero within their side, with 0 for inputs and 1 for outputs:
// ToolBtn_In3 is (0, 2) and ToolBtn_Out8 is (1, 7). The "again" rows press a button which the test
// has already selected, to see that a repeated press loads its views once more.
void tst_MainWindow::channelButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<TypeNumCH>("channel");

    QTest::newRow("input A") << "ToolBtn_In1" << TypeNumCH(0, 0);
    QTest::newRow("input C again") << "ToolBtn_In3" << TypeNumCH(0, 2);
    QTest::newRow("input D") << "ToolBtn_In4" << TypeNumCH(0, 3);
    QTest::newRow("output 1") << "ToolBtn_Out1" << TypeNumCH(1, 0);
    QTest::newRow("output 3 again") << "ToolBtn_Out3" << TypeNumCH(1, 2);
    QTest::newRow("output 8") << "ToolBtn_Out8" << TypeNumCH(1, 7);
}

// Puts input C and output 3 in place, wipes the channels the views remember, then presses one
// button. A view that was loaded by that press shows the button's channel, and one that was left
// alone still shows NoChannel, so the test sees both that the right side reloads and that the
// other side does not.
void tst_MainWindow::channelButtons()
{
    QFETCH(QString, button);
    QFETCH(TypeNumCH, channel);

    click("ToolBtn_In3");
    click("ToolBtn_Out3");
    forgetChannels();

    // The byte array made by toLatin1() lives until the end of the full expression, so the pointer
    // is valid for the duration of the call. It must not be stored for later use.
    click(button.toLatin1().constData());
    QVERIFY(child<QToolButton>(button.toLatin1().constData())->isChecked());

    const bool input = channel.type == TypeNumCH::Input;
    const TypeNumCH none(TypeNumCH::NoChannel, 0);
    const TypeNumCH inputSide = input ? channel : none;
    const TypeNumCH outputSide = input ? none : channel;
    QCOMPARE(child<EqualizerView>("widget_In")->shownChannel(), inputSide);
    QCOMPARE(child<DeqView>("page_Deq")->shownChannel(), inputSide);
    QCOMPARE(child<EqualizerView>("widget_Out")->shownChannel(), outputSide);
    QCOMPARE(child<PeqView>("widget_Peq")->shownChannel(), outputSide);
    QCOMPARE(child<FirView>("widget_Fir")->shownChannel(), outputSide);
    // The FIR graph keeps its channel through forgetChannels(). After an input press it therefore
    // still has output 3, index 2, from the preparation, where the other output views have none.
    QCOMPARE(child<FirGraphView>("widget_Fir_View")->shownChannel(), input ? TypeNumCH(1, 2) : channel);
}

// Graph mode and page index are separate numberings and agree only for PEQ: DEQ is mode 1 on page
// 0, GEQ is mode 0 on page 1, PEQ is mode 2 on page 2. Swapping one for the other would show a
// page under the wrong graph.
void tst_MainWindow::inputEqPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("page");

    QTest::newRow("DEQ") << "ToolBtn_DEQ" << 1 << 0;
    QTest::newRow("GEQ") << "ToolBtn_GEQ" << 0 << 1;
    QTest::newRow("PEQ") << "ToolBtn_PEQ" << 2 << 2;
}

void tst_MainWindow::inputEqPages()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, page);

    const TypeNumCH inputC(TypeNumCH::Input, 2);
    click("ToolBtn_In3");
    // Pressed twice: the button that is already selected reloads its page too.
    for (int press = 0; press < 2; ++press) {
        // Wipes the mode with a value that no button sets. Without this the second press would
        // pass on the mode left over from the first, even if it did nothing.
        child<EqualizerView>("widget_In")->setMode(-1);
        click(button.toLatin1().constData());
        QVERIFY(child<QToolButton>(button.toLatin1().constData())->isChecked());
        QCOMPARE(child<EqualizerView>("widget_In")->mode(), mode);
        QCOMPARE(child<QStackedWidget>("stackedWidget_EQ")->currentIndex(), page);
    }
    QWidget *shown = child<QStackedWidget>("stackedWidget_EQ")->currentWidget();
    // The row decides which page class is in front, and shownChannel() is called on that concrete
    // class, so the page is told apart by cast.
    if (auto *deq = qobject_cast<DeqView *>(shown))
        QCOMPARE(deq->shownChannel(), inputC);
    else if (auto *geq = qobject_cast<GeqView *>(shown))
        QCOMPARE(geq->shownChannel(), inputC);
    else
        QCOMPARE(qobject_cast<PeqView *>(shown)->shownChannel(), inputC);
    QCOMPARE(child<EqualizerView>("widget_In")->shownChannel(), inputC);
}

// Walks through a page going stale and catching up. With GEQ in front, a switch to input C reaches
// GEQ and the graph, while DEQ and PEQ keep input A from the start; bringing DEQ to the front then
// loads input C into it without another channel click.
void tst_MainWindow::hiddenEqPageReloadsWhenShown()
{
    const TypeNumCH inputA(TypeNumCH::Input, 0);
    const TypeNumCH inputC(TypeNumCH::Input, 2);
    click("ToolBtn_GEQ");
    click("ToolBtn_In3");
    // Only the page on show follows the channel.
    QCOMPARE(child<GeqView>("page_Geq")->shownChannel(), inputC);
    QCOMPARE(child<DeqView>("page_Deq")->shownChannel(), inputA);
    QCOMPARE(child<PeqView>("page_Peq")->shownChannel(), inputA);
    QCOMPARE(child<EqualizerView>("widget_In")->shownChannel(), inputC);

    click("ToolBtn_DEQ");
    QCOMPARE(child<DeqView>("page_Deq")->shownChannel(), inputC);
    QCOMPARE(child<QStackedWidget>("stackedWidget_EQ")->currentIndex(), 0);
}

// The band picked on the dynamic EQ page is the one the input graph
// highlights, also after a channel switch, and the other way round.
void tst_MainWindow::dynamicBandSelectionIsShared_data()
{
    // Bands count from zero in the last two columns but from one in the button names: ToolBtn_DEQ3
    // expects band 2, and a graph press of 3 is the fourth band. Where a row makes several choices
    // the last one wins, so DEQ2 on the page followed by 3 on the graph ends at 3.
    QTest::addColumn<QStringList>("pageButtons");
    QTest::addColumn<int>("graphPress");    // -1: none
    QTest::addColumn<int>("band");

    QTest::newRow("first screen") << QStringList{} << -1 << 0;
    QTest::newRow("DEQ3 on the page") << QStringList{"ToolBtn_DEQ3"} << -1 << 2;
    QTest::newRow("DEQ5, then DEQ2 on the page") << QStringList{"ToolBtn_DEQ5", "ToolBtn_DEQ2"} << -1 << 1;
    QTest::newRow("DEQ2 on the page, band 4 on the graph") << QStringList{"ToolBtn_DEQ2"} << 3 << 3;
}

void tst_MainWindow::dynamicBandSelectionIsShared()
{
    QFETCH(QStringList, pageButtons);
    QFETCH(int, graphPress);
    QFETCH(int, band);

    // The graph's band points depend on its laid-out size, so the window is sized, shown and
    // exposed before a point's position is asked for.
    window->resize(1415, 877);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    click("ToolBtn_DEQ");
    auto *page = child<DeqView>("page_Deq");
    auto *graph = child<EqualizerView>("widget_In")->findChild<DPeqDrawView *>(QStringLiteral("Deqview"));
    QVERIFY(graph);
    for (const QString &button : pageButtons)
        QTest::mouseClick(page->findChild<QToolButton *>(button), Qt::LeftButton);
    if (graphPress >= 0) {
        const QPoint at = graph->bandPointRect(graphPress).center().toPoint();
        // The click is sent to the native window at window coordinates, not straight to the graph.
        // Qt then picks the receiving widget by position as it does for a real mouse, so anything
        // lying over the band point would be noticed.
        QTest::mouseClick(graph->window()->windowHandle(), Qt::LeftButton, {}, graph->mapTo(graph->window(), at));
    }
    QCOMPARE(page->selectedBand(), band);
    QCOMPARE(int(graph->selectedItem()), band);
    // Leaves input A and returns to it, which reloads page and graph twice. The band has to
    // survive both loads on both sides.
    click("ToolBtn_In2");
    click("ToolBtn_In1");
    QCOMPARE(page->selectedBand(), band);
    QCOMPARE(int(graph->selectedItem()), band);
}

// One button must move two stacks together, the graph above and the editor below. Output 5, index
// 4, is picked while FIR is in front, and after the return to PEQ both PEQ views must show it with
// no further channel click.
void tst_MainWindow::outputEditorChoice()
{
    auto *graphs = child<QStackedWidget>("stackedWidget");
    auto *editors = child<QStackedWidget>("stackedWidget_Out");
    const TypeNumCH output5(TypeNumCH::Output, 4);

    click("toolButton_FIR");
    QCOMPARE(graphs->currentIndex(), 1);
    QCOMPARE(editors->currentIndex(), 1);
    QVERIFY(child<QToolButton>("toolButton_FIR")->isChecked());
    QVERIFY(!child<QToolButton>("toolButton_PEQ_AUX")->isChecked());

    // The hidden output panel and PEQ page follow the channel anyway.
    click("ToolBtn_Out5");
    QCOMPARE(child<FirGraphView>("widget_Fir_View")->shownChannel(), output5);

    click("toolButton_PEQ_AUX");
    QCOMPARE(graphs->currentIndex(), 0);
    QCOMPARE(editors->currentIndex(), 0);
    QCOMPARE(child<EqualizerView>("widget_Out")->shownChannel(), output5);
    QCOMPARE(child<PeqView>("widget_Peq")->shownChannel(), output5);
}

void tst_MainWindow::functionPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");

    QTest::newRow("Gain") << "ToolButton_Gain" << 0;
    QTest::newRow("Delay") << "ToolButton_Delay" << 1;
    QTest::newRow("Comp & Gate") << "ToolButton_Comp" << 2;
    QTest::newRow("Matrix") << "ToolButton_Matrix" << 3;
}

// The page under test must not be the current one at the start, or the first press would prove
// nothing. Matrix serves as the starting page, except for the Matrix row itself, which starts from
// Gain.
void tst_MainWindow::functionPages()
{
    QFETCH(QString, button);
    QFETCH(int, page);

    const char *const tabs[] = {"ToolBtn_1", "ToolBtn_2", "ToolBtn_3", "ToolBtn_4"};
    // Start from another page, then press the button twice: the second press
    // keeps it checked and leaves the page on show.
    click(page == 3 ? "ToolButton_Gain" : "ToolButton_Matrix");
    for (int press = 0; press < 2; ++press) {
        click(button.toLatin1().constData());
        QVERIFY(child<QToolButton>(button.toLatin1().constData())->isChecked());
        QCOMPARE(child<QStackedWidget>("stackedWidget_Func")->currentIndex(), page);
        // Tab number and page number run in step, so exactly one of the four tabs may have the
        // selected colour. The colours are searched as plain text, spaces included: one is spelled
        // without blanks and the other with them, and a style sheet that writes them differently
        // fails here.
        for (int tab = 0; tab < 4; ++tab) {
            const QString style = child<QToolButton>(tabs[tab])->styleSheet();
            // The selected tab carries the checked button's colour to the page.
            QCOMPARE(style.contains(QLatin1String("rgb(84,84,84)")), tab == page);
            QCOMPARE(style.contains(QLatin1String("rgb(38, 38, 38)")), tab != page);
        }
    }
}

// In a window of the run command's size, the column of page buttons keeps
// its place and width whichever page is on show, so that a button stays
// under the pointer that pressed the one above it.
void tst_MainWindow::pageButtonsKeepTheirPlace_data()
{
    // The model is two bytes, and its literal is split on purpose. A hex escape takes in every hex
    // digit that follows, so "\x01F" in one piece would be the single byte 0x1F; the split keeps
    // 0x01 and 'F' apart. 'H' is no hex digit and is written in the same form to match.
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QSize>("size");

    QTest::newRow("4 x 8, 1415 x 877") << QByteArray("\x01" "H") << QSize(1415, 877);
    QTest::newRow("3 x 6, 1415 x 877") << QByteArray("\x01" "F") << QSize(1415, 877);
    QTest::newRow("4 x 8, 1280 x 800") << QByteArray("\x01" "H") << QSize(1280, 800);
}

void tst_MainWindow::pageButtonsKeepTheirPlace()
{
    QFETCH(QByteArray, model);
    QFETCH(QSize, size);

    // ModeChange() works from this static value, so it has to be set first. The variant decides
    // which channel buttons show, and the layout measured below must hold for each variant.
    AllData::deviceModel = model;
    window->ModeChange();
    window->refreshPages();
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const char *const pages[] = {"ToolButton_Gain", "ToolButton_Delay", "ToolButton_Comp", "ToolButton_Matrix"};
    const char *const column[] = {"widget_func", "ToolButton_Gain", "ToolButton_Delay", "ToolButton_Comp",
                                  "ToolButton_Matrix"};
    // Measures in window coordinates, so a shift of any enclosing widget counts as a move too. The
    // container comes first in the list and the four buttons after it, an order the width checks
    // at the end rely on.
    auto geometry = [this, &column] {
        QList<QRect> rects;
        for (const char *name : column) {
            const QWidget *w = child<QWidget>(name);
            rects << QRect(w->mapTo(window.get(), QPoint()), w->size());
        }
        return rects;
    };
    // The first combination, DEQ with output PEQ and Gain, becomes the reference. All 3 x 2 x 4 =
    // 24 combinations are compared with it, the first one with itself.
    QList<QRect> first;
    // Every function page with every input and output EQ page above it.
    for (const char *input : {"ToolBtn_DEQ", "ToolBtn_GEQ", "ToolBtn_PEQ"}) {
        for (const char *output : {"toolButton_PEQ_AUX", "toolButton_FIR"}) {
            click(input);
            click(output);
            for (const char *page : pages) {
                click(page);
                // Forms set up at a page's first show are laid out through
                // posted events.
                for (int turn = 0; turn < 3; ++turn)
                    QCoreApplication::processEvents();
                const QList<QRect> now = geometry();
                if (first.isEmpty())
                    first = now;
                // Names the three buttons in the failure message, since the line number alone
                // would not tell which of the combinations moved.
                const QString where = QStringLiteral("%1, %2, %3").arg(input, output, page);
                QVERIFY2(now == first, qPrintable(where));
            }
        }
    }
    // A page with too large a minimum size could keep the column steady by making the window grow,
    // so the window must still have the size it was given.
    QCOMPARE(window->size(), size);
    QCOMPARE(first.at(0).width(), 150);
    // The buttons keep their own width too.
    for (int i = 1; i < first.size(); ++i)
        QCOMPARE(first.at(i).width(), 140);
}

// The models of a row are applied one after another in the same window, so the rows with two
// entries test the change from one device to the next. The copy lists start empty, hence a count
// of 0 where no known two-byte model has filled them.
void tst_MainWindow::deviceVariant_data()
{
    QTest::addColumn<QByteArrayList>("models");
    QTest::addColumn<bool>("allShown");
    QTest::addColumn<int>("copyInputs");
    QTest::addColumn<int>("copyOutputs");

    QTest::newRow("4 x 8") << QByteArrayList{"\x01" "H"} << true << 4 << 8;
    QTest::newRow("3 x 6") << QByteArrayList{"\x01" "F"} << false << 3 << 6;
    QTest::newRow("3 x 6, then 4 x 8") << QByteArrayList{"\x01" "F", "\x01" "H"} << true << 4 << 8;
    QTest::newRow("4 x 8, then 3 x 6") << QByteArrayList{"\x01" "H", "\x01" "F"} << false << 3 << 6;
    // Unknown variants leave the buttons; only a two-byte model refreshes the copy lists.
    QTest::newRow("3 x 6, then unknown byte") << QByteArrayList{"\x01" "F", "\x01" "Z"} << false << 0 << 0;
    // After "F" the extra buttons are hidden and the lists hold 3 and 6. The four-byte model
    // changes neither. In the row above, the two-byte model with 'Z' also leaves the buttons
    // hidden but empties both lists.
    QTest::newRow("3 x 6, then 4-byte model") << QByteArrayList{"\x01" "F", "M612"} << false << 3 << 6;
    QTest::newRow("1-byte model") << QByteArrayList{"F"} << true << 0 << 0;
}

void tst_MainWindow::deviceVariant()
{
    QFETCH(QByteArrayList, models);
    QFETCH(bool, allShown);
    QFETCH(int, copyInputs);
    QFETCH(int, copyOutputs);

    openSession();
    for (const QByteArray &model : models) {
        AllData::deviceModel = model;
        window->ModeChange();
    }
    for (const char *name : {"ToolBtn_In4", "ToolBtn_Out7", "ToolBtn_Out8"})
        QCOMPARE(!child<QToolButton>(name)->isHidden(), allShown);
    // Input C and output 6 are the last channels of the 3 x 6 device, so they must show in every
    // row. This catches a limit that is off by one.
    for (const char *name : {"ToolBtn_In3", "ToolBtn_Out6"})
        QVERIFY(!child<QToolButton>(name)->isHidden());
    QCOMPARE(dialog<ChCopyView>()->findChild<QComboBox *>("comboBox_In_Copy")->count(), copyInputs);
    QCOMPARE(dialog<ChCopyView>()->findChild<QComboBox *>("comboBox_Out_Copy")->count(), copyOutputs);
}

// Channels are given as one running number, inputs from 0 and outputs from Channel::FirstOutput,
// so output 6 is FirstOutput + 5. The two "stays" rows sit right at the limit of the 3 x 6 device,
// where a selection must not be moved.
void tst_MainWindow::threeBySixDeviceMovesAHiddenSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("channel");      // selected after the identity, as a record row

    QTest::newRow("output 8 moves to output 1") << "ToolBtn_Out8" << "widget_Peq" << Channel::FirstOutput;
    QTest::newRow("output 7 moves to output 1") << "ToolBtn_Out7" << "widget_Peq" << Channel::FirstOutput;
    QTest::newRow("input D moves to input A") << "ToolBtn_In4" << "page_Peq" << 0;
    QTest::newRow("output 6 stays") << "ToolBtn_Out6" << "widget_Peq" << Channel::FirstOutput + 5;
    QTest::newRow("input C stays") << "ToolBtn_In3" << "page_Peq" << 2;
}

// A selection on a channel the 3 x 6 device lacks would send the pages'
// edits to it.
void tst_MainWindow::threeBySixDeviceMovesAHiddenSelection()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(int, channel);

    window->show();
    // The choice is made before the model is set, while every button still shows; afterwards the
    // button for output 8 would be hidden.
    click(qPrintable(button));
    if (page == QLatin1String("page_Peq"))
        click("ToolBtn_PEQ");
    {
        // The lock covers only the write to the shared model. The inner braces end it before the
        // window's own methods run.
        RecordsLock lock;
        AllData::deviceModel = QByteArray("\x01" "F");
    }
    openSession();
    window->ModeChange();
    QStringList boxes;
    noteBoxes(boxes);
    // Plays the core's report that the full state has arrived. It concerns no single channel,
    // hence NoChannel with index 0xFF.
    window->onMessageHandle(QStringLiteral("RECV_DATA"),
                            MessageCtl::of(KindFullState, TypeNumCH(TypeNumCH::NoChannel, 0xFF), -1));
    QVERIFY(child<QToolButton>("ToolBtn_Out8")->isHidden());
    QVERIFY(child<QToolButton>("ToolBtn_In4")->isHidden());
    // Turns the running number back into side and index: FirstOutput + 5 becomes output index 5,
    // while 2 stays input index 2.
    const bool output = Channel::isOutput(channel);
    const TypeNumCH shown = output ? TypeNumCH(TypeNumCH::Output, quint8(channel - Channel::FirstOutput))
                                   : TypeNumCH(TypeNumCH::Input, quint8(channel));
    QCOMPARE(child<EqualizerView>(output ? "widget_Out" : "widget_In")->shownChannel(), shown);

    // An edit on the page goes to the channel now selected.
    QSignalSpy toCore(window.get(), &MainWindow::sigDataChange);
    // A slider signals only when its value really changes, so 500 has to differ from the value the
    // page has loaded.
    namedChild<QSlider>(child<QWidget>(qPrintable(page)), "VSlider_Gain_1")->setValue(500);
    QVERIFY(!toCore.isEmpty());
    // The second signal argument carries the target channel. Every notice is checked, since a
    // single one still addressed to the old channel would be an edit for a channel the device
    // lacks.
    for (const QList<QVariant> &args : qAsConst(toCore))
        QCOMPARE(typeIndexToChannel(args.at(1).value<MessageCtl>().ch), channel);
}

void tst_MainWindow::deviceIdLabel_data()
{
    // The label pads to three digits. The rows cover one, two and three digits and both ends of
    // the quint8 range, 0 and 255.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "ID:000";
    QTest::newRow("7") << 7 << "ID:007";
    QTest::newRow("42") << 42 << "ID:042";
    QTest::newRow("100") << 100 << "ID:100";
    QTest::newRow("255") << 255 << "ID:255";
}

void tst_MainWindow::deviceIdLabel()
{
    QFETCH(int, id);
    QFETCH(QString, text);

    AllData::deviceId = quint8(id);
    window->updateDeviceId();
    QCOMPARE(child<QLabel>("label_Device")->text(), text);
}

// The first eleven names are object names of widgets within the window; the last six are class
// names of the dialogs, which are searched for differently.
void tst_MainWindow::noticesReachTheCore_data()
{
    QTest::addColumn<QString>("sender");

    for (const char *name : {"page_Deq", "page_Geq", "page_Peq", "widget_Peq", "widget_In", "widget_Out",
                             "page_Delay", "page_Gain", "page_Gate_View", "page_Matrix", "widget_Fir",
                             "SignalGenView", "LinkView", "SettingView", "StoreView", "UserPresetView", "ChCopyView"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_MainWindow::noticesReachTheCore()
{
    QFETCH(QString, sender);

    // Tries the window's children by object name first. The dialogs have no parent there, so they
    // are matched by class name among the top-level windows.
    QObject *source = window->findChild<QWidget *>(sender);
    if (!source) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (sender == QLatin1String(w->metaObject()->className()))
                source = w;
        }
    }
    QVERIFY(source);

    QSignalSpy toCore(window.get(), &MainWindow::sigDataChange);
    MessageCtl msg;
    msg.kind = 2;
    msg.ch = TypeNumCH(TypeNumCH::Output, 5);
    // Emits the signal by its name, because the source is known only as a QObject and the senders
    // are of many classes. invokeMethod() returns false if the sender has no such signal with
    // these argument types, so a renamed or changed signal fails here and does not go unnoticed.
    QVERIFY(QMetaObject::invokeMethod(source, "sigDataChange", Q_ARG(QString, QStringLiteral("UI_GAIN")),
                                      Q_ARG(MessageCtl, msg)));
    // Results of the core itself do not go back to it.
    QVERIFY(QMetaObject::invokeMethod(source, "sigDataChange", Q_ARG(QString, QStringLiteral("RECV_DATA")),
                                      Q_ARG(MessageCtl, msg)));
    // Two notices went out and one may arrive. It must be UI_GAIN with kind and channel untouched,
    // which shows that the filter goes by the text and that the message passes through unaltered.
    QCOMPARE(toCore.count(), 1);
    QCOMPARE(toCore.at(0).at(0).toString(), QStringLiteral("UI_GAIN"));
    const auto passed = toCore.at(0).at(1).value<MessageCtl>();
    QCOMPARE(passed.kind, msg.kind);
    QCOMPARE(passed.ch, msg.ch);
}

void tst_MainWindow::settingsDialogWiring()
{
    SettingView *settings = dialog<SettingView>();
    emit settings->sigIp(Loopback::MainWindowSetting);
    QCOMPARE(child<QLabel>("label_Ip")->text(), Loopback::MainWindowSetting);

    // A start-up login reaches the dialog's lock switch through the window.
    QSignalSpy relayed(window.get(), &MainWindow::sigKeyState);
    // The path runs from setKeySetting() through the window's sigKeyState to the dialog's switch.
    // The spy checks that the middle step happens exactly once.
    window->setKeySetting(true);
    QCOMPARE(relayed.count(), 1);
    QVERIFY(settings->findChild<SwitchButton *>("widget_sw")->isChecked());
}

// Each row gives an object and its text in both languages. The rows named "stays" have the same
// text twice and guard captions that a translation must leave as they are.
void tst_MainWindow::languageSwitch_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    QTest::newRow("setting") << "ToolBtn_Setting" << "设置" << "Setting";
    QTest::newRow("groups") << "ToolBtn_Groups" << "联调组" << "Groups";
    QTest::newRow("project") << "ToolBtn_Project" << "工程" << "Project";
    QTest::newRow("language") << "ToolBtn_Language" << "语言" << "Language";
    QTest::newRow("copy") << "ToolBtn_Copy" << "复制" << "Copy";
    QTest::newRow("input A") << "ToolBtn_In1" << "输入 A" << "INPUT A";
    QTest::newRow("input D") << "ToolBtn_In4" << "输入 D" << "INPUT D";
    QTest::newRow("output 1") << "ToolBtn_Out1" << "输出 1" << "OUTPUT 1";
    QTest::newRow("output 8") << "ToolBtn_Out8" << "输出 8" << "OUTPUT 8";
    QTest::newRow("DEQ") << "ToolBtn_DEQ" << "动态均衡" << "DEQ";
    QTest::newRow("GEQ") << "ToolBtn_GEQ" << "图示均衡" << "GEQ";
    QTest::newRow("PEQ") << "ToolBtn_PEQ" << "参量均衡" << "PEQ";
    QTest::newRow("output PEQ") << "toolButton_PEQ_AUX" << "参量均衡" << "PEQ";
    QTest::newRow("FIR stays") << "toolButton_FIR" << "FIR" << "FIR";
    QTest::newRow("close stays") << "toolButton_Close" << "X" << "X";
    QTest::newRow("not connected") << "label_Connect" << "设备未连接" << "Device Disconnected";
    QTest::newRow("chinese action") << "actionChinese" << "中文" << "Chinese";
    QTest::newRow("english action") << "actionEnglish" << "英文" << "English";
    QTest::newRow("open project") << "actionOpenProject" << "打开工程" << "Open Project";
    QTest::newRow("save project") << "actionSaveProject" << "保存工程" << "Save Project";
    // Captions built inside the composite buttons.
    QTest::newRow("signal caption") << "ToolBtn_Signal" << "信号发生器" << "Signal Generator";
    QTest::newRow("gain caption") << "ToolButton_Gain" << "增益" << "Gain";
    QTest::newRow("delay caption") << "ToolButton_Delay" << "延时" << "Delay";
    QTest::newRow("comp caption") << "ToolButton_Comp" << "压限器 & 噪声门" << "Comp & Gate";
    QTest::newRow("matrix caption") << "ToolButton_Matrix" << "路由" << "Matrix";
    QTest::newRow("store caption") << "toolButton_Save" << "存储到设备" << "Store to device";
    QTest::newRow("recall caption") << "toolButton_Load" << "调取预设" << "Recall to device";
    QTest::newRow("connect caption") << "ToolBtn_connect" << "连接" << "Connect";
}

void tst_MainWindow::languageSwitch()
{
    QFETCH(QString, object);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    // A composite button shows its caption in a label inside it, so that label is read before the
    // button's own text. An object that is not found gives a text containing its name, which makes
    // the comparison fail with a readable message instead of a null access.
    auto textOf = [&] {
        QObject *o = window->findChild<QObject *>(object);
        if (auto *button = qobject_cast<QToolButton *>(o)) {
            if (auto *caption = button->findChild<QLabel *>())
                return caption->text();
            return button->text();
        }
        if (auto *label = qobject_cast<QLabel *>(o))
            return label->text();
        if (auto *action = qobject_cast<QAction *>(o))
            return action->text();
        return QStringLiteral("<no %1>").arg(object);
    };

    // This text is read with no event processing in between, as the window retranslates within
    // setTranslator(). A switch through the menu below is different: its language change is posted
    // to the widgets, so the events must be processed before the text is read.
    installStartTranslator(0);
    QCOMPARE(textOf(), chinese);

    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(textOf(), english);
    QVERIFY(child<QAction>("actionEnglish")->isChecked());

    // Going back proves that the English texts did not stick and that a switch works in both
    // directions within one run.
    child<QAction>("actionChinese")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(textOf(), chinese);
}

// The start installs the translator just after the window began connecting:
// under load the device may have answered, and its notices be queued, by
// then. The window retranslates at once, so they still have the last word.
void tst_MainWindow::startTranslationGoesBeforeQueuedNotices()
{
    // The steps of installStartTranslator() are spelled out here because the session and the
    // queued notice have to fall between reading the settings and handing over the translator.
    QDir().mkpath(QStringLiteral("translations"));
    QVERIFY(AllData::writeIni(AllData::iniFile, QStringLiteral("language"), QStringLiteral("0")));
    translator = Startup::readSettings(nullptr);
    openSession();
    AllData::deviceLink = SendType{QStringLiteral("UDPSOCKET_PORT"), Loopback::MainWindowLink};
    // Queued, so it waits in the event queue as a device's answer would. setTranslator() then sets
    // the label's translated form text at once, and processEvents() lets the notice overwrite it.
    // If the retranslation were posted instead, it would come after the notice and wipe its text.
    QMetaObject::invokeMethod(window.get(), "ConnectIconState", Qt::QueuedConnection, Q_ARG(bool, false));
    window->setTranslator(translator);
    QCoreApplication::processEvents();
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备连接"));
    QCOMPARE(child<QToolButton>("ToolBtn_Setting")->text(), QStringLiteral("设置"));
}

// Follows one choice of language to the places it must reach: the settings file,
// AllData::language, the menu title and the connection label. The steps build on each other, from
// Chinese at the start to English, English again, Chinese, and English once more with a file that
// cannot be written.
void tst_MainWindow::languageChoiceIsStored()
{
    installStartTranslator(0);
    QVERIFY(child<QAction>("actionChinese")->isChecked());

    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(storedLanguage(), QStringLiteral("1"));
    QCOMPARE(AllData::language, 1);
    auto *languageButton = child<QToolButton>("ToolBtn_Language");
    QCOMPARE(languageButton->menu()->title(), QStringLiteral("Language"));

    // Choosing the active language again still writes the setting.
    QVERIFY(QFile::remove(AllData::iniFile));
    // The file has just been removed, so the "1" read back can only come from this trigger and not
    // from the earlier one.
    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(storedLanguage(), QStringLiteral("1"));

    // The connection text follows the link at the time of the switch.
    AllData::deviceLink = SendType{QStringLiteral("UDPSOCKET_PORT"), Loopback::MainWindowLink};
    // The link is filled in before the switch, because the connection text is chosen while the
    // window retranslates. Without a link, the same label reads as not connected.
    child<QAction>("actionChinese")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(storedLanguage(), QStringLiteral("0"));
    QCOMPARE(AllData::language, 0);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备已连接"));
    QCOMPARE(languageButton->menu()->title(), QStringLiteral("语言"));

    // A settings file that cannot be written: the switch holds for this run
    // and the user is told the next start will not keep it.
    QStringList warnings;
    // Stands in for the real message box, which would wait for a user and block the test. Only
    // warnings are kept.
    MessageBoxes::setHandler([&warnings](MessageBoxes::Kind kind, QWidget *, const QString &, const QString &text,
                                         QMessageBox::StandardButtons) {
        if (kind == MessageBoxes::Kind::Warning)
            warnings << text;
        return QMessageBox::Ok;
    });
    // The file must go first, since mkpath() cannot create a directory where a file of that name
    // exists. A directory at the path makes writing fail for any user, which a read-only flag
    // would not do for one with full rights.
    QVERIFY(QFile::remove(AllData::iniFile));
    QVERIFY(QDir().mkpath(AllData::iniFile));
    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    // Reset ahead of the comparisons: a failing one returns from the test at once, and the handler
    // refers to the local warnings list.
    MessageBoxes::setHandler({});
    QCOMPARE(AllData::language, 1);
    QCOMPARE(warnings,
             QStringList{QStringLiteral("The settings file could not be written: the language setting was not saved!")});
}

// Language 7 has no catalogue, so the translator comes back empty and the language falls back to
// 0. The texts tell which source is in use: the form itself says "INPUTD" and "Updata", while the
// English catalogue says "INPUT D" and "Copy".
void tst_MainWindow::noCatalogueKeepsFormTexts()
{
    installStartTranslator(7);
    QVERIFY(translator->isEmpty());
    QCOMPARE(AllData::language, 0);
    QCOMPARE(child<QToolButton>("ToolBtn_In4")->text(), QStringLiteral("INPUTD"));
    QCOMPARE(child<QToolButton>("ToolBtn_Copy")->text(), QStringLiteral("Updata"));
    QCOMPARE(child<QToolButton>("ToolBtn_Setting")->text(), QStringLiteral("Setting"));
    QCOMPARE(child<QToolButton>("ToolButton_Matrix")->findChild<QLabel *>()->text(), QStringLiteral("Matrix"));

    // A start without a catalogue must not block a later choice, so the English texts have to
    // replace the form's own ones.
    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(child<QToolButton>("ToolBtn_In4")->text(), QStringLiteral("INPUT D"));
    QCOMPARE(child<QToolButton>("ToolBtn_Copy")->text(), QStringLiteral("Copy"));
}

// Generates main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
