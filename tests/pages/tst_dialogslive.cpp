/*
 * Runs the whole console against an emulated device over UDP and checks that what the user does in
 * a dialog ends up in the device's model. The console and the emulator start once and are shared,
 * so each test begins with the state the one before it left. Commands travel asynchronously, so
 * the tests first wait for one expected value and then take a copy of the model for the remaining
 * checks.
 */
#include "carriedstate.h"
#include "consolefixture.h"
#include "loopback.h"
#include "pagefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The emulator listens on this address and the console connects to it, so both must be given the
// same one.
const QString kAddress = Loopback::DialogsLive;
}

// The tool-bar dialogs in the whole console against the device emulator: a
// generator change, a link change and a channel copy reach the device.
class tst_DialogsLive : public QObject, private ConsoleFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void generatorChangesReachTheDevice();
    void linkChangeReachesTheDevice();
    void copyReachesTheDevice();
    void copiedExternalFilterReachesTheDevice();

private:
    // Opens the dialog from its tool button, as the user does.
    QWidget *open(const char *button, const QString &dialogClass)
    {
        // Returns a dialog that exists and is visible, so callers need no check. qFatal() ends the
        // run on failure, because QVERIFY returns without a value and cannot be used in a function
        // that returns a pointer.
        QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
        QWidget *dialog = topLevel(dialogClass);
        if (!dialog || !dialog->isVisible())
            qFatal("%s did not open", qPrintable(dialogClass));
        return dialog;
    }

    std::unique_ptr<DeviceEmulator> emulator;
};

void tst_DialogsLive::initTestCase()
{
    emulator = std::make_unique<DeviceEmulator>();
    // The device must be listening before the console starts and looks for it.
    QVERIFY(emulator->startUdp(QHostAddress(kAddress)));
    startConsole(kAddress, QStringList());
    // The window becomes enabled first; then the records must match the model. An empty text from
    // difference() means that no difference was found.
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 3000);
}

void tst_DialogsLive::cleanupTestCase()
{
    emulator->stop();
}

void tst_DialogsLive::generatorChangesReachTheDevice()
{
    // Counted before the dialog opens, so that the frames sent by opening it fall within the range
    // examined below.
    const int sentBefore = commands(*emulator).size();
    QWidget *dialog = open("ToolBtn_Signal", QStringLiteral("SignalGenView"));
    // The device's generator: white noise, stopped, -50 dB, output 8.
    auto *type = namedChild<QComboBox>(dialog, "comboBox");
    QCOMPARE(type->currentIndex(), 1);
    QVERIFY(namedChild<QCheckBox>(dialog, "checkBox_Out_8")->isChecked());

    type->setFocus();
    // End selects the last entry, moving the type from index 1 to 3. Waiting for it to arrive also
    // gives earlier frames time to reach the emulator.
    QTest::keyClick(type, Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().genType, quint8(3), 5000);
    // Opening sent no routing frame: the generator never left output 8 on
    // the device, not even for a moment.
    const QByteArray routing = QByteArray::fromHex("F200E1F0F1F2") + char(CmdRoute);
    for (const QByteArray &body : commands(*emulator).mid(sentBefore))
        QVERIFY2(!body.startsWith(routing), body.toHex(' ').constData());

    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_sw"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().genMute, quint8(0), 5000);

    PageFixture::typeText(namedChild<QLineEdit>(dialog, "lineEdit_level"), QStringLiteral("-10"));
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().genLevel, quint8(70), 5000);

    auto *output2 = namedChild<QCheckBox>(dialog, "checkBox_Out_2");
    // Clicks near the left edge, on the box itself; the middle of a wide check box can lie outside
    // the part that reacts.
    QTest::mouseClick(output2, Qt::LeftButton, Qt::NoModifier, QPoint(8, output2->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().genOutputs[1], quint8(1), 5000);
    // The array counts from 0, so [1] is output 2 and [7] is output 8. Adding one output must
    // leave the other on.
    QCOMPARE(emulator->model().genOutputs[7], quint8(1));

    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_close"), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
}

void tst_DialogsLive::linkChangeReachesTheDevice()
{
    QWidget *dialog = open("ToolBtn_Groups", QStringLiteral("LinkView"));
    // Output 8 joins output 1: cell (column 1, row 8).
    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_Out1_8"), Qt::LeftButton);
    const QList<TypeNumCH> group{TypeNumCH(1, 0), TypeNumCH(1, 7)};
    // Outputs follow the four inputs in the channel numbering: output 1 is channel 4 and output 8
    // is 4 + 7 = 11. The group is stored under its leader, 4, and both members carry the link byte
    // 4 + 1 = 5.
    QTRY_COMPARE_WITH_TIMEOUT(emulator->model().linkGroups[4], group, 5000);
    const DeviceState device = emulator->model();
    QCOMPARE(device.channelTable[4].linkByte, quint8(5));
    QCOMPARE(device.channelTable[11].linkByte, quint8(5));
    // The inputs keep the group the device started with.
    QCOMPARE(device.linkGroups[1], (QList<TypeNumCH>{TypeNumCH(0, 1), TypeNumCH(0, 2)}));

    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_close"), Qt::LeftButton);
}

void tst_DialogsLive::copyReachesTheDevice()
{
    QWidget *dialog = open("ToolBtn_Copy", QStringLiteral("ChCopyView"));
    auto *target = namedChild<QComboBox>(dialog, "comboBox_In_CopyTo");
    target->setCurrentIndex(target->findText(QStringLiteral("InD")));
    const DeviceState before = emulator->model();
    // At least one of these values must differ beforehand, or their being equal after the copy
    // would prove nothing.
    QVERIFY(before.channelTable[3].gain != before.channelTable[0].gain
            || before.channelTable[3].gateLevel != before.channelTable[0].gateLevel
            || before.channelTable[3].routeToOutput[0] != before.channelTable[0].routeToOutput[0]);
    // Drops messages from earlier steps, so the list compared below holds those of this copy
    // alone.
    boxes.clear();

    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_InCopy"), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
    QCOMPARE(boxes, QStringList{QStringLiteral("通道复制成功！")});

    // Input D on the device is input A's, and the device holds what the console holds.
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 5000);
    // Copied after the wait, so a and d refer to one unchanging snapshot and not to a model still
    // being updated.
    const DeviceState device = emulator->model();
    const ChannelData &a = device.channelTable[0];
    const ChannelData &d = device.channelTable[3];
    QCOMPARE(d.gain, a.gain);
    QCOMPARE(d.gateLevel, a.gateLevel);
    QVERIFY(std::equal(std::begin(d.routeToOutput), std::end(d.routeToOutput), std::begin(a.routeToOutput)));
}

// Output 2 runs imported coefficients: a copy onto output 3 sends them too,
// which the state records do not carry.
void tst_DialogsLive::copiedExternalFilterReachesTheDevice()
{
    // Kept for the whole test, since source refers into it and serves as the expected result at
    // the end.
    const DeviceState before = emulator->model();
    const ChannelData &source = before.channelTable[Channel::FirstOutput + 1];
    QCOMPARE(int(source.fir.type), int(FirExternal));
    QVERIFY(source.firCoefCount > 0);
    // The target must not have an external filter yet; otherwise the type check after the copy
    // would pass without one.
    QVERIFY(before.channelTable[Channel::FirstOutput + 2].fir.type != FirExternal);

    QWidget *dialog = open("ToolBtn_Copy", QStringLiteral("ChCopyView"));
    auto *from = namedChild<QComboBox>(dialog, "comboBox_Out_Copy");
    from->setCurrentIndex(from->findText(QStringLiteral("Out2")));
    auto *to = namedChild<QComboBox>(dialog, "comboBox_Out_CopyTo");
    to->setCurrentIndex(to->findText(QStringLiteral("Out3")));
    QTest::mouseClick(namedChild<QToolButton>(dialog, "toolButton_OutCopy"), Qt::LeftButton);

    // Waits for the coefficient count, which shows that the filter data has arrived, before type
    // and coefficients are compared.
    QTRY_COMPARE_WITH_TIMEOUT(int(emulator->model().channelTable[Channel::FirstOutput + 2].firCoefCount),
                              int(source.firCoefCount), 5000);
    const DeviceState device = emulator->model();
    const ChannelData &copied = device.channelTable[Channel::FirstOutput + 2];
    QCOMPARE(int(copied.fir.type), int(FirExternal));
    // Compares as many coefficients as the count says; entries beyond it are not looked at.
    QVERIFY(std::equal(copied.firCoefs, copied.firCoefs + copied.firCoefCount, source.firCoefs));
    QTRY_COMPARE_WITH_TIMEOUT(difference(records(), emulator->model()), QString(), 5000);
}

QTEST_MAIN(tst_DialogsLive)
#include "tst_dialogslive.moc"
