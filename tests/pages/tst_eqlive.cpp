#include "consolefixture.h"
#include "loopback.h"

#include "chartview.h"
#include "cs_slider.h"
#include "dpeqdrawview.h"
#include "eqvalues.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kAddress = Loopback::EqLive;

// A live gain as the dynamic graph holds it: the set gain's direction, no
// further than the set gain.
float shownLiveGain(const ChannelData &d, int band)
{
    float set = 0;
    float live = 0;
    if (!EqValues::dynamicBandDb(d.deq.gain[band], d.deqMode[band], &set)
        || !EqValues::dynamicBandDb(d.deqLiveGain[band], d.deqMode[band], &live))
        return 0;
    return set < 0 ? std::min(std::max(live, set), 0.f) : std::max(std::min(live, set), 0.f);
}

} // namespace

// The equaliser pages in the whole console against the emulator: band,
// crossover and link changes reach the device's model, a linked member's
// copy shows at its next reload, and level reports move the dynamic
// graph's live curves. The functions run in order.
class tst_EqLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void parametricBandReachesTheDevice();
    void crossoverReachesTheDevice();
    void graphicBandReachesTheDevice();
    void linkedMemberFollows();
    void levelReportMovesTheLiveCurves();

private:
    ChannelData modelOf(int row) const { return emulator->model().channelTable[row]; }

    std::unique_ptr<DeviceEmulator> emulator;
};

void tst_EqLive::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    startConsole(kAddress, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
}

void tst_EqLive::cleanupTestCase()
{
    emulator->stop();
}

void tst_EqLive::parametricBandReachesTheDevice()
{
    const int output1 = Channel::FirstOutput;
    QWidget *page = child<QWidget>("widget_Peq");
    QVERIFY(page->isVisible());
    auto *gain = page->findChild<QLineEdit *>(QStringLiteral("lineEdit_Gain_2"));
    QVERIFY(gain);
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("-7"));
    QTest::keyClick(gain, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(output1).peq.gain[1], quint16(330), 3000);
    // The output panel's curve follows the page.
    const CurveData *curve = child<QWidget>("widget_Out")->findChild<DPeqDrawView *>(QStringLiteral("PEQ"))->curve(0);
    QCOMPARE(curve->band[1].gain, -7.f);
}

void tst_EqLive::crossoverReachesTheDevice()
{
    const int output1 = Channel::FirstOutput;
    QWidget *panel = child<QWidget>("widget_Out");
    panel->findChild<QComboBox *>(QStringLiteral("comboBox_HP"))->setCurrentIndex(FilterType::Linkwitz24);
    auto *freq = panel->findChild<QLineEdit *>(QStringLiteral("lineEdit_HF"));
    freq->setFocus();
    freq->selectAll();
    QTest::keyClicks(freq, QStringLiteral("120"));
    QTest::keyClick(freq, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(output1).hpType, quint8(FilterType::Linkwitz24), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(output1).hpFreq, 120, 3000);
}

void tst_EqLive::graphicBandReachesTheDevice()
{
    QTest::mouseClick(child<QToolButton>("ToolBtn_GEQ"), Qt::LeftButton);
    auto *band3 = child<QWidget>("page_Geq")->findChild<CS_Slider *>(QStringLiteral("verticalSlider_3"));
    QVERIFY(band3 && band3->isVisible());
    band3->setFocus();
    QTest::keyClick(band3, Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(0).geq.gain[2], quint16(600), 3000);
    const ChartData &chart = child<QWidget>("widget_In")->findChild<Chartview *>(QStringLiteral("chartview"))->chartData();
    QCOMPARE(chart.G[2], 20.f);
}

// Input B joins input A's group on the graphic EQ page; a band moved on A
// is copied into B by the core, reaches the device for both, and shows on
// B's page and graph when B is selected.
void tst_EqLive::linkedMemberFollows()
{
    QWidget *page = child<QWidget>("page_Geq");
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("Btn_B")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(1).linkByte, quint8(1), 3000);

    auto *band6 = page->findChild<CS_Slider *>(QStringLiteral("verticalSlider_6"));
    band6->setFocus();
    QTest::keyClick(band6, Qt::Key_Home);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(0).geq.gain[5], quint16(200), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(1).geq.gain[5], quint16(200), 3000);

    QTest::mouseClick(child<QToolButton>("ToolBtn_In2"), Qt::LeftButton);
    QCOMPARE(band6->value(), 200);
    const ChartData &chart = child<QWidget>("widget_In")->findChild<Chartview *>(QStringLiteral("chartview"))->chartData();
    QCOMPARE(chart.G[5], -20.f);
    QTest::mouseClick(child<QToolButton>("ToolBtn_In1"), Qt::LeftButton);
}

void tst_EqLive::levelReportMovesTheLiveCurves()
{
    QTest::mouseClick(child<QToolButton>("ToolBtn_DEQ"), Qt::LeftButton);
    QWidget *page = child<QWidget>("page_Deq");
    QVERIFY(page->isVisible());
    // Band 1 a cut of up to 12 dB, band 2 a boost of up to 12 dB.
    auto setEffect = [page](int band, int mode) {
        page->findChild<QToolButton *>(QStringLiteral("ToolBtn_DEQ%1").arg(band + 1))->click();
        page->findChild<QComboBox *>(QStringLiteral("comboBox_Mode"))->setCurrentIndex(mode - 1);
        auto *effect = page->findChild<QLineEdit *>(QStringLiteral("lineEdit_Max"));
        effect->setFocus();
        effect->selectAll();
        QTest::keyClicks(effect, QStringLiteral("12"));
        QTest::keyClick(effect, Qt::Key_Return);
    };
    setEffect(0, FilterType::CutAbove);
    setEffect(1, FilterType::BoostAbove);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf(0).deq.gain[1], quint16(520), 3000);
    QCOMPARE(modelOf(0).deqMode[1], quint8(FilterType::BoostAbove));

    const DPeqDrawView *graph = child<QWidget>("widget_In")->findChild<DPeqDrawView *>(QStringLiteral("Deqview"));
    bool moved = false;
    // The emulator walks its live gains up from -6 dB; a few reports in they rise above 0 dB.
    for (int report = 0; report < 60 && !moved; ++report) {
        QVERIFY(emulator->sendLevelReport());
        const ChannelData sent = modelOf(0);
        const auto arrived = [&sent] {
            RecordsLock lock;
            return std::equal(std::begin(sent.deqLiveGain), std::end(sent.deqLiveGain),
                              std::begin(AllData::channelTable[0].deqLiveGain));
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 3000);
        for (int b = 0; b < 2; ++b) {
            const float expected = shownLiveGain(sent, b);
            QTRY_COMPARE_WITH_TIMEOUT(graph->liveGainOf(b), expected, 3000);
            moved = moved || expected != 0.f;
        }
    }
    QVERIFY(moved);
}

QTEST_MAIN(tst_EqLive)
#include "tst_eqlive.moc"
