#include "consolefixture.h"
#include "loopback.h"

#include "gain_view.h"
#include "pagefixture.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kAddress = Loopback::PresetsEndToEnd;
}

// Presets through the whole console against the emulator: a store names a
// slot on the device and keeps its parameters there; a recall brings them
// back to the device and, once the device asks the console to fetch its
// state again, to the gain page. The functions run in order.
class tst_PresetsEndToEnd : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void storeReachesTheDevice();
    void recallBringsTheValuesBack();

private:
    QLineEdit *gainEditA() const
    {
        auto *edit = child<QWidget>("widget_InA")->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain"));
        if (!edit)
            qFatal("no gain edit on input A");
        return edit;
    }
    // Types a gain into input A's strip and waits for the device to have it.
    void setGainA(const QString &typed, quint8 gain)
    {
        PageFixture::typeText(gainEditA(), typed);
        QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[0].gain, gain, 5000);
    }
    // Picks a slot in one of the preset dialogs as the user does.
    static void pickSlot(QWidget *dialog, int row)
    {
        auto *list = namedChild<QListWidget>(dialog, "listWidget");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }

    std::unique_ptr<DeviceEmulator> emulator;
};

void tst_PresetsEndToEnd::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    startConsole(kAddress, {});
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
}

void tst_PresetsEndToEnd::cleanupTestCase()
{
    emulator->stop();
}

void tst_PresetsEndToEnd::storeReachesTheDevice()
{
    setGainA(QStringLiteral("-10"), 70);

    QTest::mouseClick(child<QToolButton>("toolButton_Save"), Qt::LeftButton);
    auto *store = topLevel<StoreView>();
    QVERIFY(store && store->isVisible());
    pickSlot(store, 4);
    namedChild<QLineEdit>(store, "lineEdit_name")->setText(QStringLiteral("05:Abend"));
    boxes.clear();
    QTest::mouseClick(namedChild<QPushButton>(store, "pushButton_setting"), Qt::LeftButton);

    QCOMPARE(boxes, QStringList{QStringLiteral("模式保存成功！")});
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().presetNames[4], QStringLiteral("Abend"), 5000);
    QVERIFY(commands(*emulator).contains(QByteArray::fromHex("DA0405") + "Abend"));
}

void tst_PresetsEndToEnd::recallBringsTheValuesBack()
{
    setGainA(QStringLiteral("3"), 83);

    QTest::mouseClick(child<QToolButton>("toolButton_Load"), Qt::LeftButton);
    auto *recall = topLevel<UserPresetView>();
    QVERIFY(recall && recall->isVisible());
    QCOMPARE(namedChild<QListWidget>(recall, "listWidget")->item(4)->text(), QStringLiteral("05:Abend"));
    pickSlot(recall, 4);
    boxes.clear();
    QTest::mouseClick(namedChild<QPushButton>(recall, "pushButton_select"), Qt::LeftButton);
    QVERIFY(!recall->isVisible());

    // The device recalls the slot...
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().recallPreset, quint8(4), 5000);
    QCOMPARE(emulator->model().channelTable[0].gain, quint8(70));
    // ...tells the console to fetch its state, and the page shows it.
    QTRY_COMPARE_WITH_TIMEOUT(gainEditA()->text(), QStringLiteral("-10dB"), 5000);
    {
        RecordsLock lock;
        QCOMPARE(int(AllData::channelTable[0].gain), 70);
        QCOMPARE(int(AllData::recallPreset), 4);
    }
    QTRY_VERIFY_WITH_TIMEOUT(boxes.contains(QStringLiteral("数据更新完成！")), 5000);
    const QList<QByteArray> sent = commands(*emulator);
    const int recalled = sent.lastIndexOf(QByteArray::fromHex("F30104"));
    QVERIFY(recalled >= 0);
    QVERIFY(sent.mid(recalled).contains(QByteArray::fromHex("FFF200")));
    QVERIFY(connectedLook());
}

QTEST_MAIN(tst_PresetsEndToEnd)
#include "tst_presetsendtoend.moc"
