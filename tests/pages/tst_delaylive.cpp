#include "consolefixture.h"
#include "delaystrip.h"
#include "delay_view.h"
#include "dslider.h"
#include "loopback.h"
#include "pagefixture.h"

#include <QHostAddress>
#include <QLineEdit>

namespace {
const QString kDeviceAddress = Loopback::DelayLive;
}

// The delay page in the whole console against the device emulator: a change
// on a linked pair reaches the device for the whole group and comes back to
// the page. The functions run in order.
class tst_DelayLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void delayOfALinkedPairReachesTheDevice();
    void linkFormedOnThePageReachesTheDevice();

private:
    DelayStrip *strip(const char *name) const { return child<DelayStrip>(name); }
    template<typename T>
    T *on(const char *stripName, const char *name) const
    {
        return namedChild<T>(strip(stripName), name);
    }

    std::unique_ptr<DeviceEmulator> device;
};

void tst_DelayLive::initTestCase()
{
    device = std::make_unique<DeviceEmulator>();
    QVERIFY(device->startUdp(QHostAddress(kDeviceAddress)));
    startConsole(kDeviceAddress, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    PageFixture::click(child<QToolButton>("ToolButton_Delay"));
    QVERIFY(child<Delay_View>("page_Delay")->isVisible());
}

void tst_DelayLive::cleanupTestCase()
{
    device->stop();
}

void tst_DelayLive::delayOfALinkedPairReachesTheDevice()
{
    // The device starts with inputs B and C linked, B at 12.5 ms.
    QCOMPARE(on<QLineEdit>("widget_InB", "lineEdit_delay")->text(), QStringLiteral("12.5 ms"));
    QCOMPARE(PageFixture::litLinkButtons(strip("widget_InC"), 2), (QList<int>{1, 2}));

    PageFixture::typeText(on<QLineEdit>("widget_InB", "lineEdit_delay"), QStringLiteral("30"));
    QTRY_COMPARE_WITH_TIMEOUT(device->model().channelTable[1].delay, quint16(300), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(device->model().channelTable[2].delay, quint16(300), 5000);
    // The core's copy comes back to the page: C shows it too.
    QTRY_COMPARE_WITH_TIMEOUT(on<QLineEdit>("widget_InC", "lineEdit_delay")->text(), QStringLiteral("30.0 ms"), 5000);
    QCOMPARE(on<DSlider>("widget_InC", "verticalSlider_delay")->value(), 300);
    QCOMPARE(device->model().channelTable[0].delay, quint16(0));
}

void tst_DelayLive::linkFormedOnThePageReachesTheDevice()
{
    // Button 2 on output 1 links outputs 1 and 2; the device hears of the group.
    PageFixture::click(PageFixture::linkButton(strip("widget_Out_1"), 4, 1));
    QTRY_COMPARE_WITH_TIMEOUT(device->model().linkGroups[4].size(), 2, 5000);
    QCOMPARE(device->model().linkGroups[4], (QList<TypeNumCH>{TypeNumCH(1, 0), TypeNumCH(1, 1)}));

    // Bypass on output 2 bypasses the pair, and output 1's button follows.
    PageFixture::click(on<QToolButton>("widget_Out_2", "toolButton_bypass"));
    QTRY_COMPARE_WITH_TIMEOUT(device->model().channelTable[Channel::FirstOutput].delayBypass, quint8(127), 5000);
    QCOMPARE(device->model().channelTable[Channel::FirstOutput + 1].delayBypass, quint8(127));
    QTRY_VERIFY_WITH_TIMEOUT(on<QToolButton>("widget_Out_1", "toolButton_bypass")->isChecked(), 5000);
    QCOMPARE(device->model().channelTable[Channel::FirstOutput + 2].delayBypass, quint8(0));
}

QTEST_MAIN(tst_DelayLive)
#include "tst_delaylive.moc"
