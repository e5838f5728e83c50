#include "consolefixture.h"
#include "loopback.h"

#include "messagekinds.h"
#include "carriedstate.h"
#include "statefixtures.h"

#include <QLabel>

// The console against the emulator over a pseudo-terminal listed as its one
// serial port: it connects there before it would try UDP, talks over it and
// disconnects. The device address has nobody listening.
class tst_SerialEndToEnd : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connectsOverTheSerialPort();
    void pageNoticeReachesTheDevice();
    void disconnect();

private:
    std::unique_ptr<DeviceEmulator> emulator;
    QString port;
};

void tst_SerialEndToEnd::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    emulator->setVariant('F');
    port = emulator->startPty();
    QVERIFY(!port.isEmpty());
    startConsole(Loopback::SerialEndToEnd, QStringList{port});
}

void tst_SerialEndToEnd::cleanupTestCase()
{
    emulator->stop();
}

void tst_SerialEndToEnd::connectsOverTheSerialPort()
{
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Serial, port}));
    QCOMPARE(boxes, QStringList{QStringLiteral("数据更新完成！")});
    // Three inputs and six outputs.
    QVERIFY(child<QWidget>("ToolBtn_In4")->isHidden());
    QVERIFY(child<QWidget>("ToolBtn_Out8")->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 3000);
    // The identify request was the first thing the device heard.
    QCOMPARE(commands(*emulator).first(), QByteArray::fromHex("FFF7"));
}

void tst_SerialEndToEnd::pageNoticeReachesTheDevice()
{
    {
        RecordsLock lock;
        AllData::channelTable[Channel::FirstOutput].mute = 127;
    }
    MessageCtl mute;
    mute.kind = KindMute;
    mute.ch = TypeNumCH(TypeNumCH::Output, 0);
    window->onMessageHandle(Tag::Gain, mute);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().channelTable[Channel::FirstOutput].mute, quint8(127), 3000);
}

void tst_SerialEndToEnd::disconnect()
{
    clickConnect();
    QVERIFY(AllData::currentLink().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(commands(*emulator).last(), QByteArray::fromHex("F000"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 3000);
    QCOMPARE(child<QLabel>("label_Connect")->text(), QStringLiteral("设备断开"));
}

QTEST_MAIN(tst_SerialEndToEnd)
#include "tst_serialendtoend.moc"
