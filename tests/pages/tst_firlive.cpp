#include "consolefixture.h"
#include "loopback.h"

#include "dfirdrawview.h"
#include "firgraphview.h"
#include "firview.h"
#include "pagefixture.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

const QString kAddress = Loopback::FirLive;

}

// The FIR page in the whole console against the device emulator: Write
// sends the design parameters, or an imported file's coefficients, and the
// device's model holds them; on a linked output every member gets them. The
// functions run in order, each from the state the one before left.
class tst_FirLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void deviceCoefficientsReachThePages();
    void externalFilterWithoutCoefficients();
    void designWrittenToTheDevice();
    void externalFilterWrittenToTheDevice();
    void externalFilterWrittenToALinkedPair();

private:
    void selectOutput(int n);
    // Chooses "External filter" on the output of record `row`, imports a
    // file of `count` values and presses Write.
    void writeExternal(int row, int count);
    template<typename T>
    T *onPage(const char *name) const
    {
        T *found = page->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    static float value(int i) { return float(std::sin(0.05 * i) / (1.0 + 0.01 * i)); }

    std::unique_ptr<DeviceEmulator> emulator;
    FirView *page = nullptr;
};

void tst_FirLive::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    startConsole(kAddress, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(connectedLook(), 10000);
    page = child<FirView>("widget_Fir");
    QTest::mouseClick(child<QToolButton>("toolButton_FIR"), Qt::LeftButton);
    QVERIFY(page->isVisible());
}

void tst_FirLive::cleanupTestCase()
{
    emulator->stop();
}

void tst_FirLive::selectOutput(int n)
{
    QTest::mouseClick(child<QToolButton>(QStringLiteral("ToolBtn_Out%1").arg(n).toLatin1().constData()),
                      Qt::LeftButton);
    QCOMPARE(page->shownChannel(), TypeNumCH(TypeNumCH::Output, quint8(n - 1)));
}

void tst_FirLive::deviceCoefficientsReachThePages()
{
    // The emulator's output 2 holds an external filter of 301 values; the
    // console asks for them after the state and both pages show them.
    selectOutput(2);
    auto *graph = child<FirGraphView>("widget_Fir_View");
    QTRY_COMPARE_WITH_TIMEOUT(onPage<QLabel>("label_tap")->text(), QStringLiteral("Taps = 300"), 5000);
    QVERIFY(onPage<QToolButton>("toolButton_EX_FIR")->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(graph->drawView()->firOrder(), 300, 5000);
    QVERIFY(graph->drawView()->isExternal());
}

void tst_FirLive::externalFilterWithoutCoefficients()
{
    // Output 6 runs no imported set: chosen as an external filter, the
    // device answers the request with a count of 0, and the pages stop
    // showing output 2's filter from before.
    QCOMPARE(int(emulator->model().channelTable[Channel::FirstOutput + 5].firCoefCount), 0);
    // Answers to the requests after the state are in: they reload the pages.
    QVERIFY(quietFor(*emulator, 700));
    selectOutput(6);
    QTest::mouseClick(onPage<QToolButton>("toolButton_EX_FIR"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(emulator->model().channelTable[Channel::FirstOutput + 5].fir.type),
                              int(FirExternal), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(onPage<QLabel>("label_tap")->text(), QString(), 5000);
    // The reload the answer brings sends nothing.
    const int sent = commands(*emulator).size();
    QVERIFY(quietFor(*emulator, 300));
    QCOMPARE(commands(*emulator).size(), sent);
    auto *graph = child<FirGraphView>("widget_Fir_View");
    for (int hz : {100, 1000, 10000})
        QCOMPARE(graph->drawView()->responseDb(hz), 0.0);
}

void tst_FirLive::designWrittenToTheDevice()
{
    selectOutput(1);
    // The emulator's output 1 holds a low pass; the page shows it.
    QVERIFY(onPage<QToolButton>("toolButton_Low")->isChecked());

    QTest::mouseClick(onPage<QToolButton>("toolButton_Pass"), Qt::LeftButton);
    PageFixture::typeText(onPage<QLineEdit>("lineEdit_FLR_Freq_L"), QStringLiteral("500"));
    PageFixture::typeText(onPage<QLineEdit>("lineEdit_FLR_Freq_R"), QStringLiteral("6000"));
    PageFixture::typeText(onPage<QLineEdit>("lineEdit_Atten"), QStringLiteral("70"));
    auto *taps = onPage<QComboBox>("comboBox_Taps");
    taps->setCurrentIndex(taps->findText(QStringLiteral("384")));
    onPage<QComboBox>("comboBox_Window_Type")->setCurrentIndex(WindowKaiser);
    // Design edits stay on the console until Write.
    QTest::qWait(100);
    QCOMPARE(int(emulator->model().channelTable[Channel::FirstOutput].fir.type), int(FirLowPass));

    boxes.clear();
    QTest::mouseClick(onPage<QToolButton>("toolButton_write"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{QStringLiteral("写入成功！")});
    const auto written = [this] { return emulator->model().channelTable[Channel::FirstOutput].fir; };
    QTRY_COMPARE_WITH_TIMEOUT(int(written().type), int(FirBandPass), 5000);
    QCOMPARE(written().freq1, 500);
    QCOMPARE(written().freq2, 6000);
    QCOMPARE(int(written().order), 384);
    QCOMPARE(int(written().window), int(WindowKaiser));
    QCOMPARE(int(written().attenuation), 70);
}

void tst_FirLive::writeExternal(int row, int count)
{
    // The device holds a filter of 280 values of its own there; choosing
    // "External filter" asks for it, and the page shows it once it came.
    // Only then the file: an answer still on its way would land on top of
    // what Write stored.
    emulator->editModel([row](DeviceState &s) {
        ChannelData &d = s.channelTable[row];
        d.fir.type = FirExternal;
        d.firCoefCount = 280;
        std::fill(d.firCoefs, d.firCoefs + 280, 0.125f);
    });
    QTest::mouseClick(onPage<QToolButton>("toolButton_EX_FIR"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(onPage<QLabel>("label_tap")->text(), QStringLiteral("Taps = 279"), 5000);

    QFile file(workDir->filePath(QStringLiteral("coefficients.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < count; ++i)
        file.write(QByteArray::number(double(value(i)), 'g', 9) + (i + 1 < count ? "\n" : ""));
    file.close();
    chosenFile = file.fileName();
    QTest::mouseClick(onPage<QToolButton>("toolButton_Import"), Qt::LeftButton);
    QCOMPARE(onPage<QLabel>("label_tap")->text(), QStringLiteral("Taps = %1").arg(count - 1));
    boxes.clear();
    QTest::mouseClick(onPage<QToolButton>("toolButton_write"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{QStringLiteral("写入成功！")});
}

void tst_FirLive::externalFilterWrittenToTheDevice()
{
    selectOutput(3);
    const int row = Channel::FirstOutput + 2;
    writeExternal(row, 300);
    QTRY_COMPARE_WITH_TIMEOUT(int(emulator->model().channelTable[row].firCoefCount), 300, 5000);
    const ChannelData d = emulator->model().channelTable[row];
    QCOMPARE(int(d.fir.type), int(FirExternal));
    for (int i = 0; i < 300; ++i)
        QCOMPARE(d.firCoefs[i], value(i));
}

void tst_FirLive::externalFilterWrittenToALinkedPair()
{
    // Outputs 4 and 5 linked on the console.
    PageFixture::linkChannels({Channel::FirstOutput + 3, Channel::FirstOutput + 4});
    selectOutput(4);
    writeExternal(Channel::FirstOutput + 3, 400);
    for (int row : {Channel::FirstOutput + 3, Channel::FirstOutput + 4}) {
        QTRY_COMPARE_WITH_TIMEOUT(int(emulator->model().channelTable[row].firCoefCount), 400, 5000);
        const ChannelData d = emulator->model().channelTable[row];
        QCOMPARE(int(d.fir.type), int(FirExternal));
        for (int i = 0; i < 400; ++i)
            QCOMPARE(d.firCoefs[i], value(i));
    }
}

QTEST_MAIN(tst_FirLive)
#include "tst_firlive.moc"
