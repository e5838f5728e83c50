/*
 * Works one fader and one meter in the running console and checks them against the channel model
 * the emulator holds. initTestCase builds the setup once, in a fixed order: emulator, start
 * records, replaced serial list and message box answers, then the console. Both tests share that
 * one connection. The fader test follows a value from page to record to device, the meter test
 * follows a level the other way.
 */
#include "alldata.h"
#include "cbridge.h"
#include "deviceemulator.h"
#include "dlevelbar.h"
#include "dslider.h"
#include "gain_view.h"
#include "loopback.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "serialportlist.h"

#include <QApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const QString kDeviceAddress = Loopback::GainLive;
}

// The gain page in the whole console (composition root, protocol core, send
// queue, communication worker) against the device emulator on its own loopback address.
class tst_GainLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faderReachesTheDevice();
    void levelReportMovesTheMeter();

private:
    template<typename T>
    T *onStripA(const char *name) const
    {
        QWidget *strip = page->findChild<QWidget *>(QStringLiteral("widget_InA"));
        // A missing strip and a missing child both end as null, so one qFatal stops the run for
        // either, and callers can use the result unchecked.
        T *found = strip ? strip->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    QTemporaryDir workDir;
    std::unique_ptr<DeviceEmulator> device;
    std::unique_ptr<CBridge> bridge;
    Gain_View *page = nullptr;
};

void tst_GainLive::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
    registerSharedTypes();

    device = std::make_unique<DeviceEmulator>();
    QVERIFY(device->startUdp(QHostAddress(kDeviceAddress)));

    // The console connects at start: no serial port listed, so straight to
    // the emulator over UDP; the box after loading is answered at once.
    {
        RecordsLock lock;
        AllData::resetToStartValues();
        AllData::deviceIp = kDeviceAddress;
    }
    SerialPortList::setProvider([] { return QStringList(); });
    MessageBoxes::setHandler([](MessageBoxes::Kind, QWidget *, const QString &, const QString &,
                                QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    bridge = std::make_unique<CBridge>();
    MainWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *mw = qobject_cast<MainWindow *>(w))
            window = mw;
    }
    QVERIFY(window);
    // The wait keeps the event loop running while the connection completes; the link is compared
    // after that.
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 5000);
    {
        RecordsLock lock;
        QCOMPARE(AllData::currentLink(), (SendType{ConnectionKind::Udp, kDeviceAddress}));
    }
    page = window->findChild<Gain_View *>(QStringLiteral("page_Gain"));
    QVERIFY(page);
}

void tst_GainLive::cleanupTestCase()
{
    device->stop();
}

void tst_GainLive::faderReachesTheDevice()
{
    // The emulator starts at 86, so the 92 awaited below shows that the write arrived.
    QCOMPARE(device->model().channelTable[0].gain, quint8(86));
    auto *fader = onStripA<DSlider>("verticalSlider_gain");
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_End);
    {
        RecordsLock lock;
        // The record already holds 92 when keyClick returns; the device gets it later over the
        // network, hence the polling below.
        QCOMPARE(int(AllData::channelTable[0].gain), 92);
    }
    QTRY_COMPARE_WITH_TIMEOUT(device->model().channelTable[0].gain, quint8(92), 5000);
}

void tst_GainLive::levelReportMovesTheMeter()
{
    auto *meter = onStripA<DLevelBar>("widget_level");
    // The emulator reports to the console that spoke to it last.
    QVERIFY(device->sendLevelReport());
    const int level = device->model().channelTable[0].level;
    // The meter shows the level less 75, held at 75: level 120 gives 45, level 160 gives 75
    // instead of 85. A level of 75 or less would make the expected value zero or negative.
    QVERIFY(level > 75);
    QTRY_COMPARE_WITH_TIMEOUT(meter->value(), qMin(level - 75, 75), 5000);
}

QTEST_MAIN(tst_GainLive)
#include "tst_gainlive.moc"
