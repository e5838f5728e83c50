#include "consolefixture.h"
#include "loopback.h"
#include "matrix_view.h"
#include "pagefixture.h"

#include <QHostAddress>
#include <QPushButton>

namespace {
const QString kDeviceAddress = Loopback::MatrixLive;
}

// The routing page in the whole console against the device emulator:
// crosspoints and RESET reach the device's routing. The functions run in order.
class tst_MatrixLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageShowsTheDevicesRoutes();
    void crosspointsReachTheDevice();
    void resetReachesTheDevice();

private:
    static bool routed(const DeviceState &s, int input, int output)
    {
        return s.channelTable[input].routeToOutput[output] != 0;
    }

    std::unique_ptr<DeviceEmulator> device;
};

void tst_MatrixLive::initTestCase()
{
    device = std::make_unique<DeviceEmulator>();
    QVERIFY(device->startUdp(QHostAddress(kDeviceAddress)));
    startConsole(kDeviceAddress, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 5000);
    PageFixture::click(child<QToolButton>("ToolButton_Matrix"));
    QVERIFY(child<Matrix_View>("page_Matrix")->isVisible());
}

void tst_MatrixLive::cleanupTestCase()
{
    device->stop();
}

void tst_MatrixLive::pageShowsTheDevicesRoutes()
{
    // A and B feed the odd and even of outputs 1 to 4, C and D of 5 to 8.
    const DeviceState s = device->model();
    for (int id = 0; id < Matrix_View::Crosspoints; ++id) {
        const QString name = QStringLiteral("pushButton_%1%2").arg(QChar('A' + id / 8)).arg(id % 8 + 1);
        QCOMPARE(child<QPushButton>(name.toLatin1().constData())->isChecked(), routed(s, id / 8, id % 8));
    }
}

void tst_MatrixLive::crosspointsReachTheDevice()
{
    QVERIFY(!routed(device->model(), 0, 1));
    PageFixture::click(child<QPushButton>("pushButton_A2"));
    QTRY_VERIFY_WITH_TIMEOUT(routed(device->model(), 0, 1), 5000);

    // Input B is linked to C on this device: the whole routing goes out.
    QVERIFY(routed(device->model(), 1, 1));
    PageFixture::click(child<QPushButton>("pushButton_B2"));
    QTRY_VERIFY_WITH_TIMEOUT(!routed(device->model(), 1, 1), 5000);
    QVERIFY(routed(device->model(), 0, 1));
    QVERIFY(routed(device->model(), 2, 4));
}

void tst_MatrixLive::resetReachesTheDevice()
{
    PageFixture::click(child<QPushButton>("pushButton_reset"));
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            const DeviceState s = device->model();
            for (int id = 0; id < Matrix_View::Crosspoints; ++id) {
                if (routed(s, id / 8, id % 8))
                    return false;
            }
            return true;
        }(),
        5000);
    QVERIFY(!child<QPushButton>("pushButton_C5")->isChecked());
}

QTEST_MAIN(tst_MatrixLive)
#include "tst_matrixlive.moc"
