/*
 * Checks how a notice, given by its tag, kind and channel, becomes page calls, a message to the
 * core and actions of the main window. rules() calls route() directly with a set of shown pages
 * and compares the deliveries as text, while other tests push messages through
 * MainWindow::onMessageHandle and look at recorded page calls, widgets, boxes and the
 * sigDataChange spy. Two further tests draw windows through PageShots. init() gives each test its
 * fixture, an open session, the spy and a box handler, and cleanup() takes them down in reverse.
 * AllData is static state shared by tests and window, so a test sets the connection it needs
 * before sending.
 */
#include "loopback.h"
#include "mainwindowfixture.h"
#include "messagerouting.h"
#include "pageshots.h"
#include "testpage.h"

#include "equalizerview.h"
#include "deqview.h"
#include "dlevelbar.h"
#include "firgraphview.h"
#include "firview.h"
#include "messagekinds.h"
#include "peqview.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTranslator>

namespace {

using namespace MessageRouting;

// Indexed by PageId, so the names must stand in the order of the enumerators. A name out of place
// would make the expectations in rules_data() speak of the wrong page.
const char *const kPageNames[PageId::Count] = {
    "Gain", "Delay", "CompGate", "Matrix", "Deq", "Geq", "PeqIn", "EqIn", "EqOut", "PeqOut",
    "Fir", "FirGraph", "LinkDialog", "CopyDialog", "SignalDialog", "SettingDialog", "StoreDialog", "RecallDialog",
};

// Gives a delivery the form "page.operation", so that a failed comparison can be read: page Deq
// with operation value 1 becomes "Deq.linkButtons".
QString describe(const Delivery &d)
{
    // Indexed by the numeric value of d.op, so the order here has to follow the enumerators of the
    // operation.
    static const char *const ops[] = {"notice", "linkButtons", "levels", "reload"};
    // An id outside the name table is printed as a number instead of being used as an index.
    // PageId::Count itself is such an id, the one a page added at run time gets in these tests.
    const QString page = d.page >= 0 && d.page < PageId::Count ? QLatin1String(kPageNames[d.page])
                                                               : QString::number(d.page);
    return page + QLatin1Char('.') + QLatin1String(ops[int(d.op)]);
}

// Keeps the order of the deliveries, so comparing the result also checks the order in which pages
// are reached.
QStringList describe(const QVector<Delivery> &deliveries)
{
    QStringList out;
    for (const Delivery &d : deliveries)
        out << describe(d);
    return out;
}

// What a reload of the pages reaches with this input EQ page and function
// page on show: those two, the input panel and the whole output side.
QStringList reloaded(const char *inputEqPage, const char *functionPage)
{
    // The order matters, because the lists are compared element by element: reloaded("Geq",
    // "Gain") starts with Geq.reload, Gain.reload, EqIn.reload and ends with FirGraph.reload,
    // seven entries in all.
    QStringList calls{QString::fromLatin1(inputEqPage) + ".reload", QString::fromLatin1(functionPage) + ".reload"};
    for (const char *page : {"EqIn", "EqOut", "PeqOut", "Fir", "FirGraph"})
        calls << QString::fromLatin1(page) + ".reload";
    return calls;
}

// The pages on show when the window shows this input EQ page (0 DEQ, 1 GEQ,
// 2 PEQ) and function page (0 gain, 1 delay, 2 comp & gate, 3 matrix), with
// the output side on its parametric page.
QSet<int> shownWith(int eqPage, int functionPage)
{
    // Both arrays follow the page order of the columns eqPage and functionPage, so shownWith(1, 3)
    // holds Geq, Matrix, EqIn, EqOut and PeqOut. The arguments are used as indices unchecked and
    // must stay within 0 to 2 and 0 to 3.
    const int eq[] = {PageId::Deq, PageId::Geq, PageId::PeqIn};
    const int function[] = {PageId::Gain, PageId::Delay, PageId::CompGate, PageId::Matrix};
    // Fir and FirGraph are left out of the shown set, yet reloaded() expects both: the output side
    // reloads whether or not it is on show.
    return {eq[eqPage], function[functionPage], PageId::EqIn, PageId::EqOut, PageId::PeqOut};
}

// One message box the window asked for, kept so that a test can check it after the call has
// returned.
struct Box
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Number of sigDataChange emissions already seen when the box came up. Zero means the box was
    // shown before the notice went on to the core.
    int passedOnBefore = 0;
};
}

// Which page, and whether the core, each notice reaches through the main
// window: the rules as one function, and the window carrying them out.
class tst_MessageRouting : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void addedPageIsRouted();
    void addedPageIsScreenshotted();
    void shotsShowTheVariant_data();
    void shotsShowTheVariant();
    void windowCarriesOutTheRoute_data();
    void windowCarriesOutTheRoute();
    void refreshUsesTheSelectedChannels();
    void fullStateEnablesTheWindow();
    void channelCopyReachesTheCoreAfterTheBox();
    void resultsAfterADisconnectShowNothing();
    void deviceIdNotice();
    void boxTextsFollowTheLanguage_data();
    void boxTextsFollowTheLanguage();

private:
    void setShownPages(int eqPage, int functionPage);
    void setConnected(bool connected);

    // Spies on the window's sigDataChange; its count is the number of notices passed on towards
    // the core since init().
    std::unique_ptr<QSignalSpy> toCore;
    // Boxes whose parent is the main window, in the order they were asked for.
    QList<Box> boxes;
};

void tst_MessageRouting::initTestCase()
{
    registerSharedTypes();
}

void tst_MessageRouting::init()
{
    setUp();
    // As while a connection is being made or up.
    AllData::sessionOpen = true;
    // Made after setUp(), so anything emitted while the fixture is being prepared is not counted.
    toCore = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigDataChange);
    boxes.clear();
    // Stands in for real message boxes and answers Ok at once. Without it a modal box would wait
    // for a user and block the test.
    MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons) {
        // A box with another parent is still answered, but not recorded, so boxes.size() speaks of
        // the main window alone.
        if (parent == window.get())
            boxes.append(Box{title, text, buttons, int(toCore->count())});
        return QMessageBox::Ok;
    });
}

void tst_MessageRouting::cleanup()
{
    // Goes first, because the handler captures this test object and reads both the spy and the
    // window, which the next two steps take away.
    MessageBoxes::setHandler({});
    toCore.reset();
    tearDown();
}

void tst_MessageRouting::setShownPages(int eqPage, int functionPage)
{
    child<QStackedWidget>("stackedWidget_EQ")->setCurrentIndex(eqPage);
    child<QStackedWidget>("stackedWidget_Func")->setCurrentIndex(functionPage);
}

// Changes only the device link, where a default SendType stands for no connection.
// AllData::sessionOpen stays as init() set it, so a test of a disconnect has to clear that flag as
// well.
void tst_MessageRouting::setConnected(bool connected)
{
    RecordsLock lock;
    AllData::deviceLink = connected ? SendType{ConnectionKind::Udp, Loopback::MessageRouting} : SendType{};
}

// Each row is one call of route(): the message, the pages on show and the connection go in, and
// the ordered deliveries, the pass to the core and the window's own action are expected back.
void tst_MessageRouting::rules_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chType");
    QTest::addColumn<int>("eqPage");       // 0 DEQ, 1 GEQ, 2 PEQ
    QTest::addColumn<int>("functionPage"); // 0 gain, 1 delay, 2 comp & gate, 3 matrix
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("deliveries");
    QTest::addColumn<bool>("passedOn");
    QTest::addColumn<QString>("window");   // what the window itself does

    const int in = TypeNumCH::Input;
    const int out = TypeNumCH::Output;
    const int none = TypeNumCH::NoChannel;

    // Link groups changed: the other side's link buttons redraw.
    QTest::newRow("link from gain page, DEQ shown") << "UI_GAIN" << int(KindLinkGroups) << in << 0 << 0 << true
        << QStringList{"Deq.linkButtons", "PeqOut.linkButtons"} << true << "";
    // With eqPage 1 the shown set holds Geq and not Deq, so the redraw goes to Geq. PeqOut follows
    // because shownWith() puts it in every set.
    QTest::newRow("link from gain page, GEQ shown") << "UI_GAIN" << int(KindLinkGroups) << in << 1 << 0 << true
        << QStringList{"Geq.linkButtons", "PeqOut.linkButtons"} << true << "";
    QTest::newRow("link from delay page, PEQ shown") << "UI_DELAY" << int(KindLinkGroups) << in << 2 << 1 << true
        << QStringList{"PeqIn.linkButtons", "PeqOut.linkButtons"} << true << "";
    // A change made on an EQ page redraws the function page alone: neither the sending page nor
    // PeqOut gets a delivery.
    QTest::newRow("link from DEQ page, gain shown") << "UI_DEQ" << int(KindLinkGroups) << in << 0 << 0 << true
        << QStringList{"Gain.linkButtons"} << true << "";
    QTest::newRow("link from output PEQ, delay shown") << "UI_PEQ" << int(KindLinkGroups) << out << 0 << 1 << true
        << QStringList{"Delay.linkButtons"} << true << "";
    // The matrix page gets no link redraw, so nothing is delivered here. The notice still has to
    // reach the core, which shows that the two results are independent.
    QTest::newRow("link from GEQ page, matrix shown") << "UI_GEQ" << int(KindLinkGroups) << in << 1 << 3 << true
        << QStringList{} << true << "";
    // The dialog belongs to neither side, so the function page, the input EQ page and the output
    // PEQ are all redrawn.
    QTest::newRow("link dialog, delay and GEQ shown") << "UI_LINK" << int(KindLinkGroups) << in << 1 << 1 << true
        << QStringList{"Delay.linkButtons", "Geq.linkButtons", "PeqOut.linkButtons"} << true << "";
    // Also run without a connection: link redraws and the pass to the core do not depend on one,
    // unlike the levels further down.
    QTest::newRow("link dialog, comp shown") << "UI_LINK" << int(KindLinkGroups) << in << 0 << 2 << false
        << QStringList{"Deq.linkButtons", "PeqOut.linkButtons"} << true << "";

    // Page notices: at most one page, then the core.
    QTest::newRow("gain") << "UI_GAIN" << 2 << out << 0 << 0 << true << QStringList{} << true << "";
    QTest::newRow("GEQ band") << "UI_GEQ" << 13 << in << 1 << 0 << true << QStringList{"EqIn.notice"} << true << "";
    QTest::newRow("DEQ band") << "UI_DEQ" << 20 << in << 0 << 0 << true << QStringList{"EqIn.notice"} << true << "";
    QTest::newRow("input PEQ") << "UI_PEQ" << 31 << in << 2 << 0 << true << QStringList{"EqIn.notice"} << true << "";
    QTest::newRow("output PEQ") << "UI_PEQ" << 31 << out << 0 << 0 << true << QStringList{"EqOut.notice"} << true << "";
    // UI_PEQ picks its chart by the side of the channel, Input giving EqIn and Output giving EqOut
    // in the two rows before. With no channel there is no side to pick, so only the core gets the
    // notice.
    QTest::newRow("PEQ of no channel") << "UI_PEQ" << 31 << none << 0 << 0 << true << QStringList{} << true << "";
    QTest::newRow("chart GEQ") << "UI_EQ_GEQ" << 12 << in << 1 << 0 << true << QStringList{"Geq.notice"} << true << "";
    QTest::newRow("chart DEQ") << "UI_EQ_DEQ" << 19 << in << 0 << 0 << true << QStringList{"Deq.notice"} << true << "";
    QTest::newRow("chart input PEQ") << "UI_EQ_PEQ_IN" << 30 << in << 2 << 0 << true
        << QStringList{"PeqIn.notice"} << true << "";
    QTest::newRow("chart output PEQ") << "UI_EQ_PEQ_AUX" << 30 << out << 0 << 0 << true
        << QStringList{"PeqOut.notice"} << true << "";
    // Same kind and channel as the next row; the tag alone decides that this one stops at the
    // graph while UI_FIR also goes to the core.
    QTest::newRow("FIR graph only") << "UI_SENDFIR" << 83 << out << 0 << 0 << true
        << QStringList{"FirGraph.notice"} << false << "";
    QTest::newRow("FIR to device") << "UI_FIR" << 83 << out << 0 << 0 << true
        << QStringList{"FirGraph.notice"} << true << "";
    // These tags reach no page at all, only the core.
    for (const char *tag : {"UI_DELAY", "UI_MATRIX", "UI_LINK", "UI_SIGNAL", "UI_COMP_GATE", "UI_CALL_MODE",
                            "UI_LODAMODE"})
        QTest::newRow(tag) << tag << 5 << out << 0 << 0 << true << QStringList{} << true << "";
    QTest::newRow("device id") << "UI_DEVICE" << 82 << int(TypeNumCH::DeviceWide) << 0 << 0 << true
        << QStringList{} << true << "device id";
    // A copy may change what several pages show, so it is answered with a full reload as well as
    // the box and the pass to the core.
    QTest::newRow("channel copy") << "UI_COPY" << 73 << none << 1 << 0 << true << reloaded("Geq", "Gain") << true
        << "copy box";

    // The core's link copies go to their page only.
    QTest::newRow("LINK_GAIN") << "LINK_GAIN" << 2 << out << 0 << 1 << true << QStringList{"Gain.notice"} << false << "";
    // The tag wins over the kind: although the kind is KindLinkGroups, the gain page gets an
    // ordinary notice, no link buttons are redrawn and nothing goes back to the core.
    QTest::newRow("LINK_GAIN of link groups") << "LINK_GAIN" << int(KindLinkGroups) << out << 0 << 0 << true
        << QStringList{"Gain.notice"} << false << "";
    // Gain is on show here and Delay is hidden, yet the notice is delivered to Delay. Notices do
    // not depend on what is shown, whereas reloads and redraws of the function and input EQ pages
    // do.
    QTest::newRow("LINK_DELAY") << "LINK_DELAY" << 49 << out << 0 << 0 << true << QStringList{"Delay.notice"} << false
        << "";

    // Device results.
    QTest::newRow("levels, gain shown") << "RECV_DATA" << int(KindLevels) << none << 0 << 0 << true
        << QStringList{"Gain.levels", "EqIn.levels"} << false << "";
    // The delay page takes no levels, so only the input panel is left of the two deliveries in the
    // row before.
    QTest::newRow("levels, delay shown") << "RECV_DATA" << int(KindLevels) << none << 0 << 1 << true
        << QStringList{"EqIn.levels"} << false << "";
    // Levels that arrive without a connection are dropped altogether, even with the gain page on
    // show.
    QTest::newRow("levels, not connected") << "RECV_DATA" << int(KindLevels) << none << 0 << 0 << false
        << QStringList{} << false << "";
    QTest::newRow("EQ reset") << "RECV_EQRESET" << 81 << in << 0 << 0 << true << reloaded("Deq", "Gain") << false << "";
    // A device record may carry the device id too.
    QTest::newRow("device records, GEQ and comp shown") << "RECV_DATA" << 0 << none << 1 << 2 << true
        << reloaded("Geq", "CompGate") << false << "device id";
    QTest::newRow("full state, PEQ and matrix shown") << "RECV_DATA" << int(KindFullState) << none << 2 << 3 << true
        << reloaded("PeqIn", "Matrix") << false << "full state";
    // Compared with the row before, only the first two reloads differ, since the output side and
    // the input panel are the same for every choice of pages.
    QTest::newRow("full state, delay shown") << "RECV_DATA" << int(KindFullState) << none << 0 << 1 << true
        << reloaded("Deq", "Delay") << false << "full state";
}

void tst_MessageRouting::rules()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(int, chType);
    QFETCH(int, eqPage);
    QFETCH(int, functionPage);
    QFETCH(bool, connected);
    QFETCH(QStringList, deliveries);
    QFETCH(bool, passedOn);
    QFETCH(QString, window);

    // Uses the standard table and a made-up set of shown pages, so the rules are checked without
    // the window's own state having a say.
    const Route r = route(Table::standard(), tag, kind, chType, shownWith(eqPage, functionPage), connected);
    QCOMPARE(describe(r.deliveries), deliveries);
    QCOMPARE(r.toCore, passedOn);
    // The window column packs three flags into one word. "full state" expects updateDeviceId and
    // fullState, "device id" the first alone, "copy box" only copyDone, and an empty text none of
    // them.
    QCOMPARE(r.updateDeviceId, window == QLatin1String("device id") || window == QLatin1String("full state"));
    QCOMPARE(r.fullState, window == QLatin1String("full state"));
    QCOMPARE(r.copyDone, window == QLatin1String("copy box"));
}

// A page that joins the window with a row in the page table and rows in the
// routing table gets its notices, reloads and link redraws, and its changes
// reach the core; nothing else in the window changes.
void tst_MessageRouting::addedPageIsRouted()
{
    // The first id past the built-in pages, so it cannot collide with one of them.
    const int id = PageId::Count;
    auto *page = new TestPage;
    auto *stack = child<QStackedWidget>("stackedWidget_Func");
    // The stack becomes the parent of the page and deletes it, which is why the plain new above
    // needs no matching delete.
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    window->addPage(id, page);
    // Taken by reference, so the rows added below change the very table this window routes by.
    Table &table = window->routingTable();
    table.notices.prepend(NoticeRow{TestPage::tag, -1, id});
    table.reloads.append(ShownRow{id});
    table.linkButtons.append(LinkButtonRow{id, {TestPage::tag}});
    setConnected(true);

    // Its own change: records first, then through the window to the core.
    QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("toolButton_up")), Qt::LeftButton);
    QCOMPARE(AllData::channelTable[0].gain, quint8(1));
    // The page's own notice comes back to it through the new notice row, exactly once, and the
    // core also gets it exactly once.
    QCOMPARE(page->calls, QStringList{"notice UI_TESTPAGE"});
    QCOMPARE(toCore->count(), 1);
    QCOMPARE(toCore->at(0).at(0).toString(), TestPage::tag);

    // A device result reloads it while shown, a link change elsewhere
    // redraws its link buttons.
    page->calls.clear();
    MessageCtl msg;
    // Kind 0 under Tag::RecvData is a set of device records, the case that reloads the shown pages
    // without announcing a full state.
    msg.kind = 0;
    window->onMessageHandle(Tag::RecvData, msg);
    QCOMPARE(page->calls, QStringList{"reload"});
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("label_gain"))->text(), QStringLiteral("1"));
    page->calls.clear();
    msg.kind = KindLinkGroups;
    window->onMessageHandle(Tag::Link, msg);
    QCOMPARE(page->calls, QStringList{"linkButtons"});

    // Hidden, it is left alone.
    page->calls.clear();
    // Switching the stack hides the test page, so the same message that reloaded it above must now
    // pass it by.
    stack->setCurrentIndex(MainWindow::GainPage);
    msg.kind = 0;
    window->onMessageHandle(Tag::RecvData, msg);
    QVERIFY(page->calls.isEmpty());
}

// A row of the screenshot table is all a new page needs to be shot.
void tst_MessageRouting::addedPageIsScreenshotted()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The function of the row prepares the window and returns the widget to be drawn. The page is
    // added to the stack and made current before it is registered, so it is on show when the
    // picture is taken.
    const PageShots::Shot row{QStringLiteral("test"),
                              [](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                                  auto *page = new TestPage;
                                  auto *stack = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget_Func"));
                                  stack->addWidget(page);
                                  stack->setCurrentWidget(page);
                                  window.addPage(PageId::Count, page);
                                  return page;
                              }};
    const QString path = out.filePath(QStringLiteral("test.png"));
    QString error;
    QVERIFY2(PageShots::take(row, 'F', 1, path, &error), qPrintable(error));
    QImage shot(path);
    QVERIFY(!shot.isNull());
    // The limits only rule out an empty or collapsed picture; what is drawn on it is not compared.
    QVERIFY(shot.width() > 50 && shot.height() > 20);
}

// A shot shows the window as an identified device of its variant leaves it.
void tst_MessageRouting::shotsShowTheVariant_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<bool>("lastChannelsShown");

    // The last input and the last two outputs tell the variants apart: a 4 x 8 device shows In4,
    // Out7 and Out8, a 3 x 6 device hides all three.
    QTest::newRow("4 x 8") << 'H' << true;
    QTest::newRow("3 x 6") << 'F' << false;
}

void tst_MessageRouting::shotsShowTheVariant()
{
    QFETCH(char, variant);
    QFETCH(bool, lastChannelsShown);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QStringList shown;
    // The row is used as a probe: its function runs on the prepared window and notes which of the
    // three buttons are available, and the picture itself is not looked at.
    const PageShots::Shot row{QStringLiteral("variant"),
                              [&shown](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                                  for (const char *name : {"ToolBtn_In4", "ToolBtn_Out7", "ToolBtn_Out8"}) {
                                      // isHidden() asks whether the button itself was hidden.
                                      // isVisible() would also be false while the window around it
                                      // is not on screen.
                                      if (!namedChild<QToolButton>(&window, name)->isHidden())
                                          shown << QLatin1String(name);
                                  }
                                  return &window;
                              }};
    QString error;
    QVERIFY2(PageShots::take(row, variant, 1, out.filePath(QStringLiteral("variant.png")), &error), qPrintable(error));
    const QStringList expected{"ToolBtn_In4", "ToolBtn_Out7", "ToolBtn_Out8"};
    QCOMPARE(shown, lastChannelsShown ? expected : QStringList());
}

// The expected calls name real widgets and methods, not page ids: EqOut appears as widget_Out,
// PeqOut as widget_Peq and FirGraph as widget_Fir_View.
void tst_MessageRouting::windowCarriesOutTheRoute_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chType");
    QTest::addColumn<QStringList>("calls");

    // The rows set no pages, so they rely on the window starting with the gain and DEQ pages on
    // show.
    QTest::newRow("link dialog") << "UI_LINK" << int(KindLinkGroups) << int(TypeNumCH::Input)
        << QStringList{"page_Gain.refreshLinkButtons", "page_Deq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"};
    QTest::newRow("output PEQ") << "UI_PEQ" << 31 << int(TypeNumCH::Output)
        << QStringList{"widget_Out.onMessageHandle UI_PEQ"};
    QTest::newRow("LINK_DELAY") << "LINK_DELAY" << 49 << int(TypeNumCH::Output)
        << QStringList{"page_Delay.onMessageHandle LINK_DELAY"};
    QTest::newRow("levels") << "RECV_DATA" << int(KindLevels) << int(TypeNumCH::NoChannel)
        << QStringList{"page_Gain.showLevels", "widget_In.showLevels"};
    QTest::newRow("EQ reset") << "RECV_EQRESET" << 81 << int(TypeNumCH::Input)
        << QStringList{"page_Deq.refreshView", "page_Gain.refreshView", "widget_In.refreshView",
                       "widget_Out.refreshView", "widget_Peq.refreshView", "widget_Fir.refreshView",
                       "widget_Fir_View.refreshView"};
}

void tst_MessageRouting::windowCarriesOutTheRoute()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(int, chType);
    QFETCH(QStringList, calls);

    setConnected(true);
    // Recording starts just before the message is sent, so calls made while the window was being
    // set up do not get into the comparison.
    recordPageCalls();
    MessageCtl msg;
    msg.kind = quint16(kind);
    msg.ch = TypeNumCH(quint8(chType), 1);
    window->onMessageHandle(tag, msg);
    QCOMPARE(takePageCalls(), calls);
}

void tst_MessageRouting::refreshUsesTheSelectedChannels()
{
    click("ToolBtn_In3");
    click("ToolBtn_Out5");
    forgetChannels();
    // Puts the graph on the first output on purpose. Finding it on the fifth later proves that the
    // reload passed the selected channel on.
    child<FirGraphView>("widget_Fir_View")->refreshView(TypeNumCH(TypeNumCH::Output, 0));

    // The output side reloads even while the FIR editor hides it.
    click("toolButton_FIR");
    setConnected(true);
    MessageCtl msg;
    msg.kind = 0;
    window->onMessageHandle(Tag::RecvData, msg);

    // Buttons count from 1 and channel numbers from 0, so ToolBtn_In3 is input 2 and ToolBtn_Out5
    // is output 4.
    const TypeNumCH inputC(TypeNumCH::Input, 2);
    const TypeNumCH output5(TypeNumCH::Output, 4);
    QCOMPARE(child<EqualizerView>("widget_In")->shownChannel(), inputC);
    QCOMPARE(child<DeqView>("page_Deq")->shownChannel(), inputC);
    QCOMPARE(child<EqualizerView>("widget_Out")->shownChannel(), output5);
    QCOMPARE(child<PeqView>("widget_Peq")->shownChannel(), output5);
    QCOMPARE(child<FirView>("widget_Fir")->shownChannel(), output5);
    QCOMPARE(child<FirGraphView>("widget_Fir_View")->shownChannel(), output5);
}

void tst_MessageRouting::fullStateEnablesTheWindow()
{
    // As while connecting: the window is disabled under the notice.
    window->setEnabled(false);
    auto *overlay = child<QLabel>("overlayLabel");
    overlay->show();
    setConnected(true);

    MessageCtl msg;
    // Levels come first as a counter-check: a device result that is not the full state must
    // neither enable the window nor take the notice away.
    msg.kind = KindLevels;
    window->onMessageHandle(Tag::RecvData, msg);
    QVERIFY(!window->isEnabled());
    QVERIFY(!overlay->isHidden());

    // The device's state carries its id, which the header shows.
    AllData::deviceId = 7;
    msg.kind = KindFullState;
    window->onMessageHandle(Tag::RecvData, msg);
    QVERIFY(window->isEnabled());
    QVERIFY(overlay->isHidden());
    // One box in all, so the full state announced itself and the levels before it did not.
    QCOMPARE(boxes.size(), 1);
    // The id is padded to three digits, so 7 reads as 007.
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:007"));
}

void tst_MessageRouting::channelCopyReachesTheCoreAfterTheBox()
{
    MessageCtl msg;
    msg.kind = 73;
    window->onMessageHandle(Tag::Copy, msg);
    QCOMPARE(boxes.size(), 1);
    // The box came up while the core had been sent nothing; the one emission checked next
    // therefore happened after it.
    QCOMPARE(boxes.at(0).passedOnBefore, 0);
    QCOMPARE(toCore->count(), 1);
}

// A full state the core sent just before the user disconnected is not shown.
void tst_MessageRouting::resultsAfterADisconnectShowNothing()
{
    setConnected(false);
    // Both the link and the session are cleared, since init() opens the session and setConnected()
    // leaves it alone.
    AllData::sessionOpen = false;
    recordPageCalls();
    MessageCtl msg;
    msg.kind = KindFullState;
    window->onMessageHandle(Tag::RecvData, msg);
    msg.kind = 0;
    // The second result is of another sort, a reset that would otherwise reload the pages, so the
    // check covers more than the full state.
    window->onMessageHandle(Tag::RecvEqReset, msg);
    QVERIFY(boxes.isEmpty());
    QVERIFY(takePageCalls().isEmpty());
    QCOMPARE(toCore->count(), 0);
}

void tst_MessageRouting::deviceIdNotice()
{
    {
        // The inner block ends the lock before the message is sent, so it is not held while the
        // window handles the notice.
        RecordsLock lock;
        AllData::deviceId = 42;
    }
    MessageCtl msg;
    msg.kind = 82;
    recordPageCalls();
    window->onMessageHandle(Tag::Device, msg);
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:042"));
    // The id notice changes the header and goes on to the core, but no page is called.
    QCOMPARE(toCore->count(), 1);
    QVERIFY(takePageCalls().isEmpty());
}

void tst_MessageRouting::boxTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unknownCoefficients"); // the copy's target: an external filter of an unknown set

    QTest::newRow("full state, Chinese") << ":/language/ch.qm" << "RECV_DATA" << int(KindFullState) << "数据更新完成！"
                                         << false;
    QTest::newRow("full state, English") << ":/language/en.qm" << "RECV_DATA" << int(KindFullState)
                                         << "Data update complete!" << false;
    QTest::newRow("copy, Chinese") << ":/language/ch.qm" << "UI_COPY" << 73 << "通道复制成功！" << false;
    QTest::newRow("copy, English") << ":/language/en.qm" << "UI_COPY" << 73 << "Channel copied successfully!" << false;
    QTest::newRow("copy without coefficients, Chinese")
        << ":/language/ch.qm" << "UI_COPY" << 73 << "通道已复制，但外部滤波器的系数未复制：软件中没有这些系数！" << true;
    QTest::newRow("copy without coefficients, English")
        << ":/language/en.qm" << "UI_COPY" << 73
        << "The channel was copied, but not its external filter's coefficients: the console does not hold them!"
        << true;
}

void tst_MessageRouting::boxTextsFollowTheLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, unknownCoefficients);

    // The second output, so that the copy's target is an output channel, which has a FIR record to
    // be warned about.
    const int target = Channel::FirstOutput + 1;
    {
        RecordsLock lock;
        ChannelData &d = AllData::channelTable[target];
        // The count is 0 and the coefficients are marked stale in every row, so the filter type
        // alone decides about the longer text: an external filter gets it, a low-pass does not.
        d.fir.type = unknownCoefficients ? FirExternal : FirLowPass;
        d.firCoefCount = 0;
        d.firCoefsStale = true;
    }
    QTranslator translator;
    QVERIFY(translator.load(catalogue));
    // Installed after init() has built the window, so the box text has to follow a catalogue that
    // arrives later.
    QCoreApplication::installTranslator(&translator);
    MessageCtl msg;
    msg.kind = quint16(kind);
    msg.ch2 = channelToTypeNum(target);
    window->onMessageHandle(tag, msg);
    // Taken out before the checks, because a failing QCOMPARE leaves the function at once.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, text);
}

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after it, at the end.
QTEST_MAIN(tst_MessageRouting)
#include "tst_messagerouting.moc"
