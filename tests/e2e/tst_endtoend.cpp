#include "consolefixture.h"
#include "connectionmanager.h"
#include "loggedlines.h"
#include "loopback.h"

#include "dfirdrawview.h"
#include "dlevelbar.h"
#include "firgraphview.h"
#include "firview.h"
#include "gain_view.h"
#include "ipaddrview.h"
#include "settingview.h"
#include "messagekinds.h"
#include "carriedstate.h"
#include "chcopyview.h"
#include "codecbytes.h"
#include "statefixtures.h"

#include <QAction>
#include <QComboBox>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRandomGenerator>

namespace {

const QString kAddress = Loopback::EndToEnd;
const QString kOtherAddress = Loopback::EndToEndOther;
const QString kGiveUp = QStringLiteral("网络异常，请检查相应的接口 !");
const QString kStateLoaded = QStringLiteral("数据更新完成！");

}

// The console against the emulator over UDP on its own loopback address: connecting at
// start, the road of a page notice to the device and of device results to
// the pages, the heartbeat, the status messages, project files, a late
// answer with an external filter's coefficients, disconnect,
// giving up on a silent device, and an address set while connected. The functions run in order, each from
// the state the one before left.
class tst_EndToEnd : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connectsAtStart();
    void pageNoticeReachesTheDevice();
    void deviceResultsReachThePages();
    void heartbeatRuns();
    void idleConsoleIsQuiet();
    void languageSwitchSendsNothing();
    void statusMessages();
    void projectSavedAndOpenedAgain();
    void openingPushesTheWholeState();
    void lateCoefficientAnswerLeavesTheWrittenSet();
    void unknownCoefficientsAreAskedFor_data();
    void unknownCoefficientsAreAskedFor();
    void foreignFileChangesNothing();
    void disconnect();
    void silentDeviceGivesUp();
    void headerNamesTheDeviceInUse_data();
    void headerNamesTheDeviceInUse();

private:
    // The delay page has strips of the same names.
    QWidget *gainStripA() const { return namedChild<QWidget>(child<Gain_View>("page_Gain"), "widget_InA"); }
    DLevelBar *inputAMeter() const
    {
        auto *meter = gainStripA()->findChild<DLevelBar *>(QStringLiteral("widget_level"));
        if (!meter)
            qFatal("no meter on input A");
        return meter;
    }
    QString header() const { return child<QLabel>("label_Ip")->text(); }
    // The settings dialog's network page, as the user reaches it from the
    // tool bar; `button` is "pushButton_setting" or "pushButton_cancel".
    void pressOnNetworkPage(const QString &address, const char *button);
    // Disconnected, the device address set to `address`, connected again.
    void connectTo(const QString &address);
    // Whether a page got the call since seenCalls was last cleared.
    bool pageCalled(const QString &call)
    {
        seenCalls += pageCalls.take();
        return seenCalls.contains(call);
    }

    std::unique_ptr<DeviceEmulator> emulator;
    QStringList seenCalls;
    bool disabledWhenIdentified = false;
};

void tst_EndToEnd::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    startConsole(kAddress, QStringList());
    // The device answers before the state arrives: the window is still
    // disabled then.
    connect(window->connection(), &ConnectionManager::stateChanged, this, [this](ConnectionManager::State state) {
        if (state == ConnectionManager::State::Identified)
            disabledWhenIdentified = !window->isEnabled();
    });
    recordPageCalls();
}

void tst_EndToEnd::cleanupTestCase()
{
    emulator->stop();
}

void tst_EndToEnd::connectsAtStart()
{
    // Disabled under the notice until the whole state has arrived; by then
    // the records hold it.
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 5000);
    QVERIFY(disabledWhenIdentified);
    QCOMPARE(AllData::stateRecords(records()), AllData::stateRecords(emulator->model()));
    // The pages show it: input A's gain on the gain page.
    const int gainA = emulator->model().channelTable[0].gain;
    QCOMPARE(namedChild<QLineEdit>(gainStripA(), "lineEdit_gain")->text(),
             Gain_View::gainText(gainA));

    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, kAddress}));
    QVERIFY(connectedLook());
    QCOMPARE(boxes, QStringList{kStateLoaded});
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备连接"));
    QCOMPARE(child<QLabel>("label_Device")->text(),
             QStringLiteral("ID:%1").arg(emulator->model().deviceId, 3, 10, QLatin1Char('0')));
    // The external filter's coefficients follow half a second later.
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 3000);
}

void tst_EndToEnd::pageNoticeReachesTheDevice()
{
    // A page writes the records, then sends its notice through the window.
    {
        RecordsLock lock;
        AllData::channelTable[1].gain = 61;
        AllData::channelTable[Channel::FirstOutput + 2].delay = 480;
    }
    MessageCtl gain;
    gain.kind = KindGain;
    gain.ch = TypeNumCH(TypeNumCH::Input, 1);
    window->onMessageHandle(Tag::Gain, gain);
    MessageCtl delay;
    delay.kind = KindDelay;
    delay.ch = TypeNumCH(TypeNumCH::Output, 2);
    window->onMessageHandle(Tag::Delay, delay);

    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[1].gain, quint8(61), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[Channel::FirstOutput + 2].delay, quint16(480), 3000);
}

void tst_EndToEnd::deviceResultsReachThePages()
{
    // EQ records of input C that the console does not know yet.
    const int row = 2;
    emulator->editModel([](DeviceState &s) {
        s.channelTable[row].peq.gain[3] = 433;
        s.channelTable[row].hpFreq = 95;
    });
    pageCalls.take();
    seenCalls.clear();
    QVERIFY(emulator->sendEqRecords(row));
    QTRY_COMPARE_WITH_TIMEOUT(records().channelTable[row].peq.gain[3], quint16(433), 3000);
    QCOMPARE(records().channelTable[row].hpFreq, 95);
    QTRY_VERIFY_WITH_TIMEOUT(pageCalled(QStringLiteral("widget_In.refreshView")), 3000);

    // A level report lifts the meters of the gain page.
    auto *meter = inputAMeter();
    QCOMPARE(meter->value(), 0);
    QVERIFY(emulator->sendLevelReport());
    QVERIFY(emulator->model().channelTable[0].level > 75);
    QTRY_VERIFY_WITH_TIMEOUT(meter->value() > 0, 3000);
    const DeviceState model = emulator->model();
    for (int r = 0; r < Channel::Count; ++r)
        QCOMPARE(records().channelTable[r].level, model.channelTable[r].level);
    QCOMPARE(boxes, QStringList{kStateLoaded});
}

void tst_EndToEnd::heartbeatRuns()
{
    const int before = heartbeats(*emulator);
    QTRY_VERIFY_WITH_TIMEOUT(heartbeats(*emulator) > before, 3000);
}

void tst_EndToEnd::idleConsoleIsQuiet()
{
    // The default rules, as a user's terminal has them (the fixture mutes
    // every debug line).
    QLoggingCategory::setFilterRules(QString());
    auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); });
    LoggedLines logged;

    // Every page shown, every channel of the EQ area, a whole state fetched
    // again with the external filter's coefficients after it, a level
    // report, a heartbeat.
    for (const char *tab : {"ToolBtn_1", "ToolBtn_2", "ToolBtn_3", "ToolBtn_4"}) {
        QTest::mouseClick(child<QToolButton>(tab), Qt::LeftButton);
        for (const char *channel : {"ToolBtn_In1", "ToolBtn_In3", "ToolBtn_Out1", "ToolBtn_Out2"})
            QTest::mouseClick(child<QToolButton>(channel), Qt::LeftButton);
    }
    boxes.clear();
    const QByteArray coefficientRequest = QByteArray::fromHex("FFD40101");
    const int requests = commands(*emulator).count(coefficientRequest);
    QVERIFY(emulator->sendStatus(0x7F));
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{kStateLoaded}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands(*emulator).count(coefficientRequest) > requests, 3000);
    QVERIFY(emulator->sendLevelReport());
    const int before = heartbeats(*emulator);
    QTRY_VERIFY_WITH_TIMEOUT(heartbeats(*emulator) > before, 3000);

    // Only what would reach the terminal: debug and info notes, and own lines.
    QStringList terminal;
    for (const LoggedLines::Line &line : logged.entries()) {
        if (line.type == QtDebugMsg || line.type == QtInfoMsg || line.text.startsWith(QLatin1Char('[')))
            terminal << line.category + QLatin1Char(' ') + line.text;
    }
    QVERIFY2(terminal.isEmpty(), qPrintable(terminal.join(QLatin1Char('\n'))));
    QTest::mouseClick(child<QToolButton>("ToolBtn_1"), Qt::LeftButton);
}

// Switching the language re-labels the window and sends the device nothing;
// the records stay as the device gave them.
void tst_EndToEnd::languageSwitchSendsNothing()
{
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    const QList<QByteArray> before = commands(*emulator);
    const QByteArray recordsBefore = AllData::stateRecords(records());
    // The tests after this one read Chinese texts.
    auto chinese = qScopeGuard([this] {
        child<QAction>("actionChinese")->trigger();
        QCoreApplication::processEvents();
    });
    child<QAction>("actionEnglish")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("Device Connected"));
    chinese.dismiss();
    child<QAction>("actionChinese")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备已连接"));
    // Longer than any frame takes to reach the device here.
    QTest::qWait(300);
    QCOMPARE(commands(*emulator), before);
    QCOMPARE(AllData::stateRecords(records()), recordsBefore);
}

void tst_EndToEnd::statusMessages()
{
    // F1 00 7E: the watchdog runs for 6000 ms.
    auto *watchdog = child<QTimer>("connectWatchdog");
    QVERIFY(emulator->sendStatus(0x7E));
    QTRY_VERIFY_WITH_TIMEOUT(watchdog->isActive(), 3000);
    QCOMPARE(watchdog->interval(), 6000);

    // F1 00 7F: the whole state again, which stops the watchdog.
    const int requests = commands(*emulator).count(QByteArray::fromHex("FFF200"));
    boxes.clear();
    QVERIFY(emulator->sendStatus(0x7F));
    QTRY_COMPARE_WITH_TIMEOUT(commands(*emulator).count(QByteArray::fromHex("FFF200")), requests + 1, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{kStateLoaded}, 5000);
    QVERIFY(!watchdog->isActive());
    QVERIFY(connectedLook());
}

void tst_EndToEnd::projectSavedAndOpenedAgain()
{
    const DeviceState saved = records();
    chosenFile = workDir->filePath(QStringLiteral("setup.ov"));
    boxes.clear();
    child<QAction>("actionSaveProject")->trigger();
    QCOMPARE(boxes, QStringList{QStringLiteral("数据保存完成！")});

    // Other values in the console only, then the file again.
    {
        RecordsLock lock;
        QRandomGenerator rng(41);
        randomState(AllData::state, rng, 0x30, 200);
    }
    child<QAction>("actionOpenProject")->trigger();
    QCOMPARE(boxes.last(), QStringLiteral("数据打开成功！"));
    QCOMPARE(difference(records(), saved), QString());
    QTRY_COMPARE_WITH_TIMEOUT(difference(emulator->model(), saved), QString(), 3000);
}

void tst_EndToEnd::openingPushesTheWholeState()
{
    // A project unlike the device: every carried field random, external
    // filters on outputs 1, 4 and 8.
    DeviceState project;
    QRandomGenerator rng(42);
    randomState(project, rng, 0x89, 400);
    chosenFile = workDir->filePath(QStringLiteral("other.ov"));
    {
        QFile file(chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AllData::stateImage(project));
    }
    QVERIFY(!difference(emulator->model(), project).isEmpty());

    boxes.clear();
    child<QAction>("actionOpenProject")->trigger();
    QCOMPARE(boxes, QStringList{QStringLiteral("数据打开成功！")});
    QCOMPARE(difference(records(), project), QString());
    QTRY_COMPARE_WITH_TIMEOUT(difference(emulator->model(), project), QString(), 5000);
}

void tst_EndToEnd::lateCoefficientAnswerLeavesTheWrittenSet()
{
    const int row = Channel::FirstOutput + 2;
    emulator->editModel([](DeviceState &s) {
        ChannelData &d = s.channelTable[row];
        d.fir.type = FirLowPass;
        d.firCoefCount = 280;
        std::fill(d.firCoefs, d.firCoefs + 280, 0.125f);
    });
    // The state fetched before asks for the external filters' sets half a
    // second later: those requests go out first.
    QVERIFY(quietFor(*emulator, 700));
    QTest::mouseClick(child<QToolButton>("toolButton_FIR"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>("ToolBtn_Out3"), Qt::LeftButton);
    auto *page = child<FirView>("widget_Fir");
    auto *graph = child<FirGraphView>("widget_Fir_View");
    QCOMPARE(page->shownChannel(), TypeNumCH(TypeNumCH::Output, 2));
    const auto onPage = [page](const char *name) { return namedChild<QToolButton>(page, name); };

    // "External filter" asks for the device's set; its answer is held back
    // while the user imports a file and writes it.
    emulator->setHoldFirAnswers(true);
    QTest::mouseClick(onPage("toolButton_EX_FIR"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->heldFirAnswers(), 1, 3000);

    const auto value = [](int i) { return float(0.5 / (1 + i)); };
    QFile file(workDir->filePath(QStringLiteral("coefficients.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 300; ++i)
        file.write(QByteArray::number(double(value(i)), 'g', 9) + (i < 299 ? "\n" : ""));
    file.close();
    chosenFile = file.fileName();
    QTest::mouseClick(onPage("toolButton_Import"), Qt::LeftButton);
    boxes.clear();
    QTest::mouseClick(onPage("toolButton_write"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{QStringLiteral("写入成功！")});
    QTRY_COMPARE_WITH_TIMEOUT(int(emulator->model().channelTable[row].firCoefCount), 300, 3000);

    // The old set arrives after the new one was written: the written set
    // stands in the records, on the graph and on the device.
    const int acks = emulator->acknowledgements();
    emulator->setHoldFirAnswers(false);
    QCOMPARE(emulator->releaseFirAnswers(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->acknowledgements(), acks + 1, 3000);
    QTest::qWait(100);
    const ChannelData d = records().channelTable[row];
    QCOMPARE(int(d.firCoefCount), 300);
    for (int i = 0; i < 300; ++i)
        QCOMPARE(d.firCoefs[i], value(i));
    QCOMPARE(graph->drawView()->firOrder(), 299);
    QCOMPARE(difference(records(), emulator->model()), QString());

    // An answer to a request with nothing written since is taken: the
    // device's own set, which the console did not know.
    emulator->editModel([](DeviceState &s) {
        s.channelTable[row].firCoefCount = 290;
        std::fill(s.channelTable[row].firCoefs, s.channelTable[row].firCoefs + 290, 0.375f);
    });
    emulator->setHoldFirAnswers(true);
    QTest::mouseClick(onPage("toolButton_EX_FIR"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->heldFirAnswers(), 1, 3000);
    emulator->setHoldFirAnswers(false);
    QCOMPARE(emulator->releaseFirAnswers(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(records().channelTable[row].firCoefCount), 290, 3000);
    QCOMPARE(records().channelTable[row].firCoefs[289], 0.375f);
    QTRY_COMPARE_WITH_TIMEOUT(graph->drawView()->firOrder(), 289, 3000);
}

// Output 1 is an external filter the device reported no coefficients for;
// output 2 runs a set of 301 on the device. A record write that leaves output
// 2 with a set the console does not know (a copy from output 1, "External
// filter" chosen on output 1 with output 2 linked to it, a project without
// output 2's coefficients) asks the device for it, and the console ends
// holding what the device runs.
enum class UnknownSetBy { Copy, Link, ProjectOpen };
Q_DECLARE_METATYPE(UnknownSetBy)

void tst_EndToEnd::unknownCoefficientsAreAskedFor_data()
{
    QTest::addColumn<UnknownSetBy>("by");
    QTest::newRow("copy") << UnknownSetBy::Copy;
    QTest::newRow("link") << UnknownSetBy::Link;
    QTest::newRow("project open") << UnknownSetBy::ProjectOpen;
}

void tst_EndToEnd::unknownCoefficientsAreAskedFor()
{
    QFETCH(UnknownSetBy, by);
    const int out1 = Channel::FirstOutput;
    const int out2 = Channel::FirstOutput + 1;
    const float deviceValue = 0.3125f;
    emulator->editModel([&](DeviceState &s) {
        for (int r = 0; r < Channel::Count; ++r)
            s.channelTable[r].linkByte = 0;
        for (QList<TypeNumCH> &group : s.linkGroups)
            group.clear();
        ChannelData &first = s.channelTable[out1];
        first.fir.type = FirExternal;
        first.firCoefCount = 0;
        first.firCoefsStale = false;
        ChannelData &second = s.channelTable[out2];
        // Linked, output 2 takes the type from output 1.
        second.fir.type = by == UnknownSetBy::Link ? FirLowPass : FirExternal;
        second.firCoefCount = 301;
        second.firCoefsStale = false;
        std::fill(second.firCoefs, second.firCoefs + 301, deviceValue);
        if (by == UnknownSetBy::Link) {
            s.linkGroups[4] = {channelToTypeNum(out1), channelToTypeNum(out2)};
            first.linkByte = second.linkByte = 5;
        }
    });
    // The console fetches that state, then the external filters' sets.
    QVERIFY(quietFor(*emulator, 300));
    const QByteArray firstRequest = QByteArray::fromHex("FFD40100");
    const int requests = commands(*emulator).count(firstRequest);
    boxes.clear();
    QVERIFY(emulator->sendStatus(0x7F));
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{kStateLoaded}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands(*emulator).count(firstRequest) > requests, 3000);
    QVERIFY(quietFor(*emulator, 300));
    QVERIFY(Codec::firCoefsUnknown(records().channelTable[out1]));
    if (by == UnknownSetBy::Link)
        QCOMPARE(AllData::linkGroupMembers(out1), (QList<int>{out1, out2}));

    boxes.clear();
    switch (by) {
    case UnknownSetBy::Copy: {
        QTest::mouseClick(child<QToolButton>("ToolBtn_Copy"), Qt::LeftButton);
        ChCopyView *copy = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<ChCopyView *>(w))
                copy = found;
        }
        QVERIFY(copy && copy->isVisible());
        const auto choose = [copy](const char *box, const QString &name) {
            auto *combo = namedChild<QComboBox>(copy, box);
            combo->setCurrentIndex(combo->findText(name));
            return combo->currentText() == name;
        };
        QVERIFY(choose("comboBox_Out_Copy", QStringLiteral("Out1")));
        QVERIFY(choose("comboBox_Out_CopyTo", QStringLiteral("Out2")));
        QTest::mouseClick(namedChild<QToolButton>(copy, "toolButton_OutCopy"), Qt::LeftButton);
        QCOMPARE(boxes, QStringList{QStringLiteral("通道已复制，但外部滤波器的系数未复制：软件中没有这些系数！")});
        break;
    }
    case UnknownSetBy::Link: {
        QTest::mouseClick(child<QToolButton>("toolButton_FIR"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>("ToolBtn_Out1"), Qt::LeftButton);
        auto *page = child<FirView>("widget_Fir");
        QCOMPARE(page->shownChannel(), TypeNumCH(TypeNumCH::Output, 0));
        QTest::mouseClick(namedChild<QToolButton>(page, "toolButton_EX_FIR"), Qt::LeftButton);
        break;
    }
    case UnknownSetBy::ProjectOpen: {
        DeviceState project = emulator->model();
        project.channelTable[out2].firCoefCount = 0;
        chosenFile = workDir->filePath(QStringLiteral("without-coefficients.ov"));
        QFile file(chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AllData::stateImage(project));
        file.close();
        child<QAction>("actionOpenProject")->trigger();
        QCOMPARE(boxes, QStringList{QStringLiteral("数据打开成功！")});
        break;
    }
    }

    QVERIFY(quietFor(*emulator, 500));
    const ChannelData console = records().channelTable[out2];
    const ChannelData device = emulator->model().channelTable[out2];
    QCOMPARE(int(console.fir.type), int(FirExternal));
    QCOMPARE(int(device.fir.type), int(FirExternal));
    QCOMPARE(int(console.firCoefCount), int(device.firCoefCount));
    QCOMPARE(console.firCoefsStale, false);
    QCOMPARE(console.firCoefs[300], deviceValue);
    QCOMPARE(difference(records(), emulator->model()), QString());
}

void tst_EndToEnd::foreignFileChangesNothing()
{
    // Whatever the last test sent has arrived (a loaded machine, or one
    // under the sanitizers, delays it).
    QVERIFY(quietFor(*emulator, 500));
    const int sent = commands(*emulator).size();
    const DeviceState before = records();
    const DeviceState device = emulator->model();
    const QByteArray image = AllData::stateImage();
    const QByteArray foreign[] = {
        QByteArray("PK\x03\x04 not a project at all"),
        image.left(image.size() / 2),
        QByteArray::fromHex("E1F0F1F277000000") + image.mid(1),
    };
    chosenFile = workDir->filePath(QStringLiteral("foreign.ov"));
    for (const QByteArray &content : foreign) {
        QFile file(chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        boxes.clear();
        child<QAction>("actionOpenProject")->trigger();
        QCOMPARE(boxes, QStringList{QStringLiteral("这不是有效的工程文件，未做任何更改！")});
    }
    QTest::qWait(200);
    QCOMPARE(difference(records(), before), QString());
    QCOMPARE(commands(*emulator).size(), sent);
    QCOMPARE(difference(emulator->model(), device), QString());
}

void tst_EndToEnd::disconnect()
{
    {
        RecordsLock lock;
        for (ChannelData &d : AllData::channelTable)
            d.level = 200;
    }
    child<Gain_View>("page_Gain")->onLevelChange();
    QVERIFY(inputAMeter()->value() > 0);
    clickConnect();
    QVERIFY(AllData::currentLink().isEmpty());
    QVERIFY(!window->isEnabled());
    for (const ChannelData &d : AllData::channelTable)
        QCOMPARE(d.level, 0);
    QCOMPARE(inputAMeter()->value(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(commands(*emulator).last(), QByteArray::fromHex("F000"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备断开"));

    // No heartbeat after the disconnect notice.
    const int beats = heartbeats(*emulator);
    QTest::qWait(2500);
    QCOMPARE(heartbeats(*emulator), beats);

    // The device still talks: nothing it says counts until the user connects
    // again. No state is fetched, no watchdog runs, nothing is shown.
    boxes.clear();
    const int sent = commands(*emulator).size();
    QVERIFY(emulator->sendStatus(0x7F));
    QVERIFY(emulator->sendStatus(0x7E));
    QVERIFY(emulator->sendLevelReport());
    QTest::qWait(300);
    QCOMPARE(commands(*emulator).size(), sent);
    QVERIFY(!child<QTimer>("connectWatchdog")->isActive());
    QVERIFY(boxes.isEmpty());
    QCOMPARE(inputAMeter()->value(), 0);
    QVERIFY(AllData::currentLink().isEmpty());
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备断开"));
}

void tst_EndToEnd::silentDeviceGivesUp()
{
    emulator->setSilent(true);
    boxes.clear();
    QElapsedTimer clock;
    clock.start();
    clickConnect();
    QVERIFY(!window->isEnabled());
    // The identify request goes out five times, 500 ms apart, unanswered.
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{QStringLiteral("网络异常，请检查相应的接口 !")}, 8000);
    // Five waits of 500 ms, on a precise timer that never ends one early;
    // a transmission fewer would end them near 2000 ms.
    QVERIFY2(clock.elapsed() >= 2350, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(window->isEnabled());
    QVERIFY(AllData::currentLink().isEmpty());
    const QList<QByteArray> last = commands(*emulator).mid(commands(*emulator).size() - 5);
    QCOMPARE(last.count(QByteArray::fromHex("FFF7")), 5);

    // The window is usable again: the next attempt connects.
    emulator->setSilent(false);
    QTest::qWait(600); // the worker closes the failed attempt first
    boxes.clear();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(boxes, QStringList{kStateLoaded});
}

void tst_EndToEnd::pressOnNetworkPage(const QString &address, const char *button)
{
    QTest::mouseClick(child<QToolButton>("ToolBtn_Setting"), Qt::LeftButton);
    auto *settings = topLevel<SettingView>();
    QVERIFY(settings && settings->isVisible());
    QTest::mouseClick(namedChild<QToolButton>(settings, "toolButton_network"), Qt::LeftButton);
    namedChild<IpAddrView>(settings, "widget_ip")->setIP(address);
    QTest::mouseClick(namedChild<QPushButton>(settings, button), Qt::LeftButton);
    QVERIFY(!settings->isVisible());
}

void tst_EndToEnd::connectTo(const QString &address)
{
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 15000);
    if (!AllData::currentLink().isEmpty()) {
        clickConnect();
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    }
    pressOnNetworkPage(address, "pushButton_setting");
    QCOMPARE(header(), address);
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, address}));
}

void tst_EndToEnd::headerNamesTheDeviceInUse_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("giveUp");   // the device falls silent, else Disconnect

    QTest::newRow("setting, disconnect") << QByteArray("pushButton_setting") << kOtherAddress << false;
    QTest::newRow("setting, give-up") << QByteArray("pushButton_setting") << kOtherAddress << true;
    // Cancel restores the default address; nothing is connected to it here,
    // as it is no loopback address.
    QTest::newRow("cancel, disconnect") << QByteArray("pushButton_cancel") << QStringLiteral("192.168.1.1") << false;
}

// An address set in the settings dialog while connected is used from the
// next Connect: until then the header names the device the console talks
// to, and every change goes there.
void tst_EndToEnd::headerNamesTheDeviceInUse()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, stored);
    QFETCH(bool, giveUp);

    DeviceEmulator other;
    QVERIFY(other.startUdp(QHostAddress(kOtherAddress)));
    auto restore = qScopeGuard([this] { emulator->setSilent(false); });
    connectTo(kAddress);
    if (QTest::currentTestFailed())
        return;

    pressOnNetworkPage(kOtherAddress, button.constData());
    {
        RecordsLock lock;
        QCOMPARE(AllData::deviceIp, stored);
    }
    QCOMPARE(header(), kAddress);

    // The next change still goes to the device in use; the other hears
    // nothing.
    const quint8 mute = emulator->model().channelTable[Channel::FirstOutput].mute ? 0 : 127;
    {
        RecordsLock lock;
        AllData::channelTable[Channel::FirstOutput].mute = mute;
    }
    MessageCtl notice;
    notice.kind = KindMute;
    notice.ch = TypeNumCH(TypeNumCH::Output, 0);
    window->onMessageHandle(Tag::Gain, notice);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[Channel::FirstOutput].mute, mute, 3000);
    QCOMPARE(header(), kAddress);

    boxes.clear();
    if (giveUp) {
        emulator->setSilent(true);
        QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{kGiveUp}, 10000);
        emulator->setSilent(false);
    } else {
        clickConnect();
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    }
    QVERIFY(AllData::currentLink().isEmpty());
    QCOMPARE(header(), stored);
    QVERIFY(other.receivedBodies().isEmpty());
    if (stored != kOtherAddress)
        return;

    // Connect reaches the address set.
    QTest::qWait(600); // the worker closes the ended session first
    const int toFirst = commands(*emulator).size();
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, kOtherAddress}));
    QCOMPARE(header(), kOtherAddress);
    QCOMPARE(commands(other).value(0), QByteArray::fromHex("FFF7"));
    QCOMPARE(commands(*emulator).size(), toFirst);
    clickConnect();
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    QCOMPARE(header(), kOtherAddress);
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
