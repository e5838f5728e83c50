#include "consolefixture.h"
#include "loopback.h"

#include "carriedstate.h"
#include "comp_gate_view.h"
#include "messagekinds.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QSlider>

namespace {

const QString kAddress = Loopback::CompGateLive;
// Outputs 2 and 5 in one group keyed by output 2, with thresholds apart.
constexpr int kLeader = Channel::FirstOutput + 1;
constexpr int kMember = Channel::FirstOutput + 4;
constexpr int kOther = Channel::FirstOutput + 2;

}

// The compressor and noise-gate page in the whole console against the
// device emulator: a change on a linked channel reaches every member on the
// device, and choosing a channel sends nothing.
class tst_CompGateLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thresholdOfALinkedOutputReachesEveryMember();
    void gateLevelOfALinkedInputReachesEveryMember();

private:
    // Commands since the last call, heartbeats left out.
    QList<QByteArray> newCommands()
    {
        const QList<QByteArray> all = commands(*emulator);
        const QList<QByteArray> fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }

    static QString hexList(const QList<QByteArray> &bodies)
    {
        QStringList hex;
        for (const QByteArray &b : bodies)
            hex << QString::fromLatin1(b.toHex(' '));
        return hex.join(QLatin1String(" | "));
    }

    std::unique_ptr<DeviceEmulator> emulator;
    Comp_Gate_View *page = nullptr;
    int seen = 0;
};

void tst_CompGateLive::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    emulator->editModel([](DeviceState &s) {
        s.linkGroups[kLeader] = {TypeNumCH(TypeNumCH::Output, 1), TypeNumCH(TypeNumCH::Output, 4)};
        s.channelTable[kLeader].linkByte = s.channelTable[kMember].linkByte = kLeader + 1;
        s.channelTable[kLeader].compThreshold = 70;
        s.channelTable[kMember].compThreshold = 85;
        s.channelTable[kOther].compThreshold = 75;
    });
    startConsole(kAddress, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(coefficientRequestsSent(*emulator), 5000);
    {
        RecordsLock lock;
        QCOMPARE(AllData::linkGroupMembers(kLeader), (QList<int>{kLeader, kMember}));
    }
    QTest::mouseClick(child<QToolButton>("ToolButton_Comp"), Qt::LeftButton);
    page = child<Comp_Gate_View>("page_Gate_View");
    QVERIFY(page->isVisible());
}

void tst_CompGateLive::cleanupTestCase()
{
    emulator->stop();
}

void tst_CompGateLive::thresholdOfALinkedOutputReachesEveryMember()
{
    newCommands();
    // Choosing the linked output shows it and tells the device nothing.
    QTest::mouseClick(child<QToolButton>("toolButton_OutCH_2"), Qt::LeftButton);
    auto *threshold = child<QSlider>("horizontalSlider_comp_threshold");
    QCOMPARE(threshold->value(), 70);
    QCOMPARE(child<QLineEdit>("lineEdit_comp_threshold")->text(), QStringLiteral("-10 dB"));

    threshold->setFocus();
    QTest::keyClick(threshold, Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[kLeader].compThreshold, quint8(92), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[kMember].compThreshold, quint8(92), 5000);
    QCOMPARE(emulator->model().channelTable[kOther].compThreshold, quint8(75));
    // One module state went out, carrying the compressors of outputs 1 to 8
    // (module 05, outputs 0 to 7).
    const QList<QByteArray> sent = newCommands();
    QVERIFY2(sent.size() == 1, qPrintable(hexList(sent)));
    QCOMPARE(quint8(sent[0].at(0)), quint8(CmdModuleState));
    QVERIFY2(sent[0].contains(QByteArray::fromHex("05010007")), sent[0].toHex().constData());

    // The member now shows the copied threshold; choosing it sends nothing.
    QTest::mouseClick(child<QToolButton>("toolButton_OutCH_5"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("lineEdit_comp_threshold")->text(), QStringLiteral("12 dB"));
    QTest::qWait(100);
    const QList<QByteArray> later = newCommands();
    QVERIFY2(later.isEmpty(), qPrintable(hexList(later)));
}

void tst_CompGateLive::gateLevelOfALinkedInputReachesEveryMember()
{
    // The emulator starts with inputs B and C linked.
    {
        RecordsLock lock;
        QCOMPARE(AllData::linkGroupMembers(1), (QList<int>{1, 2}));
    }
    QTest::mouseClick(child<QToolButton>("toolButton_InCH_2"), Qt::LeftButton);
    auto *level = child<QSlider>("horizontalSlider_gate_level");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[1].gateLevel, quint8(96), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[2].gateLevel, quint8(96), 5000);
    QVERIFY(emulator->model().channelTable[0].gateLevel != 96);
}

QTEST_MAIN(tst_CompGateLive)
#include "tst_compgatelive.moc"
