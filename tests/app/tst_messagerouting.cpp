#include "mainwindowfixture.h"

#include "equalizerview.h"
#include "deqview.h"
#include "dlevelbar.h"
#include "firgraphview.h"
#include "firview.h"
#include "messagekinds.h"
#include "peqview.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTranslator>

namespace {
const QStringList kRefreshOutputSide{"widget_Out.refreshView", "widget_Peq.refreshView", "widget_Fir.refreshView",
                                     "widget_Fir_View.refreshView"};

// What refreshPages reloads with the given input EQ page and function page
// on show. The gain page's reload shows in its strips, listed last.
QStringList refreshed(const char *inputEqPage, const char *functionPage)
{
    const QString page = QString::fromLatin1(functionPage);
    QStringList calls{QString::fromLatin1(inputEqPage) + ".refreshView"};
    if (page != QLatin1String("page_Gain"))
        calls << page + ".refreshView";
    calls << "widget_In.refreshView" << kRefreshOutputSide;
    if (page == QLatin1String("page_Gain"))
        calls << "page_Gain reloaded";
    return calls;
}

struct Box
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    int passedOnBefore = 0;
};
}

// Which page, and whether the core, each notice reaches through the main window.
class tst_MessageRouting : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routing_data();
    void routing();
    void refreshUsesTheSelectedChannels();
    void fullStateEnablesTheWindow();
    void channelCopyReachesTheCoreAfterTheBox();
    void deviceIdNotice();
    void boxTextsFollowTheLanguage_data();
    void boxTextsFollowTheLanguage();

private:
    // The gain page is no stand-in: it notes no calls. Before a notice the
    // records of input A hold values the page does not show yet; what reached
    // the page then shows in strip A.
    static void makeGainPageStale();
    QStringList gainPageEffects() const;
    void setShownPages(int eqPage, int functionPage);
    void setConnected(bool connected);

    std::unique_ptr<QSignalSpy> toCore;
    QList<Box> boxes;
};

void tst_MessageRouting::initTestCase()
{
    registerSharedTypes();
}

void tst_MessageRouting::init()
{
    setUp();
    toCore = std::make_unique<QSignalSpy>(window.get(), &MainWindow::sigDataChange);
    boxes.clear();
    MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons) {
        if (parent == window.get())
            boxes.append(Box{title, text, buttons, int(toCore->count())});
        return QMessageBox::Ok;
    });
}

void tst_MessageRouting::cleanup()
{
    MessageBoxes::setHandler({});
    toCore.reset();
    tearDown();
}

void tst_MessageRouting::makeGainPageStale()
{
    RecordsLock lock;
    AllData::deviceModel = QByteArray("\x01H", 2);
    AllData::channelTable[0].gain = 50;
    AllData::channelTable[0].mute = 127;
    AllData::channelTable[0].level = 150;
    AllData::linkGroups[0] = {TypeNumCH(TypeNumCH::Input, 0), TypeNumCH(TypeNumCH::Input, 1)};
    AllData::channelTable[0].linkByte = 1;
    AllData::channelTable[1].linkByte = 1;
}

QStringList tst_MessageRouting::gainPageEffects() const
{
    auto *strip = child<QWidget>("widget_InA");
    const bool gains = strip->findChild<QSlider *>(QStringLiteral("verticalSlider_gain"))->value() == 50;
    const bool mutes = strip->findChild<QToolButton *>(QStringLiteral("toolButton_mute"))->isChecked();
    const bool links = !strip->findChild<QToolButton *>(QStringLiteral("toolButton_B"))->styleSheet().isEmpty();
    const bool levels = strip->findChild<DLevelBar *>(QStringLiteral("widget_level"))->value() == 75;
    QStringList effects;
    if (gains && mutes && links) {
        effects << "page_Gain reloaded";
    } else {
        if (gains)
            effects << "page_Gain gains";
        if (mutes)
            effects << "page_Gain mutes";
        if (links)
            effects << "page_Gain links";
    }
    if (levels)
        effects << "page_Gain levels";
    return effects;
}

void tst_MessageRouting::setShownPages(int eqPage, int functionPage)
{
    child<QStackedWidget>("stackedWidget_EQ")->setCurrentIndex(eqPage);
    child<QStackedWidget>("stackedWidget_Func")->setCurrentIndex(functionPage);
}

void tst_MessageRouting::setConnected(bool connected)
{
    RecordsLock lock;
    AllData::deviceLink = connected ? SendType{ConnectionKind::Udp, QStringLiteral("127.0.0.76")} : SendType{};
}

void tst_MessageRouting::routing_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chType");
    QTest::addColumn<int>("eqPage");       // 0 DEQ, 1 GEQ, 2 PEQ
    QTest::addColumn<int>("functionPage"); // 0 gain, 1 delay, 2 comp & gate, 3 matrix
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("passedOn");
    QTest::addColumn<QString>("box");

    const int in = TypeNumCH::Input;
    const int out = TypeNumCH::Output;
    const int none = TypeNumCH::NoChannel;

    // Link groups changed: the other side's link buttons redraw.
    QTest::newRow("link from gain page, DEQ shown") << "UI_GAIN" << int(KindLinkGroups) << in << 0 << 0 << true
        << QStringList{"page_Deq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"} << true << "";
    QTest::newRow("link from gain page, GEQ shown") << "UI_GAIN" << int(KindLinkGroups) << in << 1 << 0 << true
        << QStringList{"page_Geq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"} << true << "";
    QTest::newRow("link from delay page, PEQ shown") << "UI_DELAY" << int(KindLinkGroups) << in << 2 << 1 << true
        << QStringList{"page_Peq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"} << true << "";
    QTest::newRow("link from DEQ page, gain shown") << "UI_DEQ" << int(KindLinkGroups) << in << 0 << 0 << true
        << QStringList{"page_Gain links"} << true << "";
    QTest::newRow("link from output PEQ, delay shown") << "UI_PEQ" << int(KindLinkGroups) << out << 0 << 1 << true
        << QStringList{"page_Delay.refreshLinkButtons"} << true << "";
    QTest::newRow("link from GEQ page, matrix shown") << "UI_GEQ" << int(KindLinkGroups) << in << 1 << 3 << true
        << QStringList{} << true << "";
    QTest::newRow("link dialog, delay and GEQ shown") << "UI_LINK" << int(KindLinkGroups) << in << 1 << 1 << true
        << QStringList{"page_Delay.refreshLinkButtons", "page_Geq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"}
        << true << "";
    QTest::newRow("link dialog, comp shown") << "UI_LINK" << int(KindLinkGroups) << in << 0 << 2 << false
        << QStringList{"page_Deq.refreshLinkButtons", "widget_Peq.refreshLinkButtons"} << true << "";

    // Page notices: at most one page, then the core.
    QTest::newRow("gain") << "UI_GAIN" << 2 << out << 0 << 0 << true << QStringList{} << true << "";
    QTest::newRow("GEQ band") << "UI_GEQ" << 13 << in << 1 << 0 << true
        << QStringList{"widget_In.onMessageHandle UI_GEQ"} << true << "";
    QTest::newRow("DEQ band") << "UI_DEQ" << 20 << in << 0 << 0 << true
        << QStringList{"widget_In.onMessageHandle UI_DEQ"} << true << "";
    QTest::newRow("input PEQ") << "UI_PEQ" << 31 << in << 2 << 0 << true
        << QStringList{"widget_In.onMessageHandle UI_PEQ"} << true << "";
    QTest::newRow("output PEQ") << "UI_PEQ" << 31 << out << 0 << 0 << true
        << QStringList{"widget_Out.onMessageHandle UI_PEQ"} << true << "";
    QTest::newRow("PEQ of no channel") << "UI_PEQ" << 31 << none << 0 << 0 << true << QStringList{} << true << "";
    QTest::newRow("chart GEQ") << "UI_EQ_GEQ" << 12 << in << 1 << 0 << true
        << QStringList{"page_Geq.onMessageHandle UI_EQ_GEQ"} << true << "";
    QTest::newRow("chart DEQ") << "UI_EQ_DEQ" << 19 << in << 0 << 0 << true
        << QStringList{"page_Deq.onMessageHandle UI_EQ_DEQ"} << true << "";
    QTest::newRow("chart input PEQ") << "UI_EQ_PEQ_IN" << 30 << in << 2 << 0 << true
        << QStringList{"page_Peq.onMessageHandle UI_EQ_PEQ_IN"} << true << "";
    QTest::newRow("chart output PEQ") << "UI_EQ_PEQ_AUX" << 30 << out << 0 << 0 << true
        << QStringList{"widget_Peq.onMessageHandle UI_EQ_PEQ_AUX"} << true << "";
    QTest::newRow("FIR graph only") << "UI_SENDFIR" << 83 << out << 0 << 0 << true
        << QStringList{"widget_Fir_View.onMessageHandle UI_SENDFIR"} << false << "";
    QTest::newRow("FIR to device") << "UI_FIR" << 83 << out << 0 << 0 << true
        << QStringList{"widget_Fir_View.onMessageHandle UI_FIR"} << true << "";
    for (const char *tag : {"UI_DELAY", "UI_MATRIX", "UI_LINK", "UI_SIGNAL", "UI_COMP_GATE", "UI_CALL_MODE",
                            "UI_LODAMODE"})
        QTest::newRow(tag) << tag << 5 << out << 0 << 0 << true << QStringList{} << true << "";

    // The core's link copies go to their page only.
    QTest::newRow("LINK_GAIN") << "LINK_GAIN" << 2 << out << 0 << 1 << true
        << QStringList{"page_Gain gains"} << false << "";
    QTest::newRow("LINK_GAIN of link groups") << "LINK_GAIN" << int(KindLinkGroups) << out << 0 << 0 << true
        << QStringList{"page_Gain links"} << false << "";
    QTest::newRow("LINK_DELAY") << "LINK_DELAY" << 49 << out << 0 << 0 << true
        << QStringList{"page_Delay.onMessageHandle LINK_DELAY"} << false << "";

    // Device results.
    QTest::newRow("levels, gain shown") << "RECV_DATA" << int(KindLevels) << none << 0 << 0 << true
        << QStringList{"widget_In.onSetDEQ_Gain", "page_Gain levels"} << false << "";
    QTest::newRow("levels, delay shown") << "RECV_DATA" << int(KindLevels) << none << 0 << 1 << true
        << QStringList{"widget_In.onSetDEQ_Gain"} << false << "";
    QTest::newRow("levels, not connected") << "RECV_DATA" << int(KindLevels) << none << 0 << 0 << false
        << QStringList{} << false << "";
    QTest::newRow("EQ reset") << "RECV_EQRESET" << 81 << in << 0 << 0 << true
        << refreshed("page_Deq", "page_Gain") << false << "";
    QTest::newRow("device records, GEQ and comp shown") << "RECV_DATA" << 0 << none << 1 << 2 << true
        << refreshed("page_Geq", "page_Gate_View") << false << "";
    QTest::newRow("full state, PEQ and matrix shown") << "RECV_DATA" << int(KindFullState) << none << 2 << 3 << true
        << refreshed("page_Peq", "page_Matrix") << false << "数据更新完成！";
    QTest::newRow("full state, delay shown") << "RECV_DATA" << int(KindFullState) << none << 0 << 1 << true
        << refreshed("page_Deq", "page_Delay") << false << "数据更新完成！";

    QTest::newRow("channel copy") << "UI_COPY" << 73 << none << 1 << 0 << true
        << refreshed("page_Geq", "page_Gain") << true << "通道复制成功！";
}

void tst_MessageRouting::routing()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(int, chType);
    QFETCH(int, eqPage);
    QFETCH(int, functionPage);
    QFETCH(bool, connected);
    QFETCH(QStringList, calls);
    QFETCH(bool, passedOn);
    QFETCH(QString, box);

    setShownPages(eqPage, functionPage);
    setConnected(connected);
    makeGainPageStale();
    StandInCalls::take();

    MessageCtl msg;
    msg.kind = quint16(kind);
    msg.ch = TypeNumCH(quint8(chType), 1);
    msg.value = 7;
    msg.ch2 = TypeNumCH(TypeNumCH::Output, 3);
    msg.chList = {TypeNumCH(TypeNumCH::Output, 0), TypeNumCH(TypeNumCH::Output, 2)};
    window->onMessageHandle(tag, msg);

    QCOMPARE(StandInCalls::take() + gainPageEffects(), calls);
    QCOMPARE(toCore->count(), passedOn ? 1 : 0);
    if (passedOn) {
        // Tag and notice go on unchanged.
        QCOMPARE(toCore->at(0).at(0).toString(), tag);
        const auto passed = toCore->at(0).at(1).value<MessageCtl>();
        QCOMPARE(passed.kind, msg.kind);
        QCOMPARE(passed.ch, msg.ch);
        QCOMPARE(passed.value, msg.value);
        QCOMPARE(passed.ch2, msg.ch2);
        QCOMPARE(passed.chList, msg.chList);
    }
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(boxes.at(0).text, box);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Veltrane-2.2"));
        QCOMPARE(boxes.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

void tst_MessageRouting::refreshUsesTheSelectedChannels()
{
    click("ToolBtn_In3");
    click("ToolBtn_Out5");
    forgetChannels();
    child<FirGraphView>("widget_Fir_View")->refreshView(TypeNumCH(TypeNumCH::Output, 0));

    // The output side reloads even while the FIR editor hides it.
    click("toolButton_FIR");
    setConnected(true);
    MessageCtl msg;
    msg.kind = 0;
    window->onMessageHandle(Tag::RecvData, msg);

    const TypeNumCH inputC(TypeNumCH::Input, 2);
    const TypeNumCH output5(TypeNumCH::Output, 4);
    QCOMPARE(child<EqualizerView>("widget_In")->channel(), inputC);
    QCOMPARE(child<DeqView>("page_Deq")->channel(), inputC);
    QCOMPARE(child<EqualizerView>("widget_Out")->channel(), output5);
    QCOMPARE(child<PeqView>("widget_Peq")->channel(), output5);
    QCOMPARE(child<FirView>("widget_Fir")->channel(), output5);
    QCOMPARE(child<FirGraphView>("widget_Fir_View")->channel(), output5);
}

void tst_MessageRouting::fullStateEnablesTheWindow()
{
    // As while connecting: the window is disabled under the notice.
    window->setEnabled(false);
    auto *overlay = child<QLabel>("overlayLabel");
    overlay->show();
    setConnected(true);

    MessageCtl msg;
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
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:007"));
}

void tst_MessageRouting::channelCopyReachesTheCoreAfterTheBox()
{
    MessageCtl msg;
    msg.kind = 73;
    window->onMessageHandle(Tag::Copy, msg);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).passedOnBefore, 0);
    QCOMPARE(toCore->count(), 1);
}

void tst_MessageRouting::deviceIdNotice()
{
    {
        RecordsLock lock;
        AllData::deviceId = 42;
    }
    MessageCtl msg;
    msg.kind = 82;
    window->onMessageHandle(Tag::Device, msg);
    QCOMPARE(child<QLabel>("label_Device")->text(), QStringLiteral("ID:042"));
    QCOMPARE(toCore->count(), 1);
    QVERIFY(StandInCalls::take().isEmpty());
}

void tst_MessageRouting::boxTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("full state, Chinese") << ":/language/ch.qm" << "RECV_DATA" << int(KindFullState) << "数据更新完成！";
    QTest::newRow("full state, English") << ":/language/en.qm" << "RECV_DATA" << int(KindFullState) << "Data update complete!";
    QTest::newRow("copy, Chinese") << ":/language/ch.qm" << "UI_COPY" << 73 << "通道复制成功！";
    QTest::newRow("copy, English") << ":/language/en.qm" << "UI_COPY" << 73 << "Channel copied successfully!";
}

void tst_MessageRouting::boxTextsFollowTheLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(QString, text);

    QTranslator translator;
    QVERIFY(translator.load(catalogue));
    QCoreApplication::installTranslator(&translator);
    MessageCtl msg;
    msg.kind = quint16(kind);
    window->onMessageHandle(tag, msg);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, text);
}

QTEST_MAIN(tst_MessageRouting)
#include "tst_messagerouting.moc"
