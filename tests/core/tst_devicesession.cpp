#include "alldata.h"
#include "codecbytes.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "devicecommands.h"
#include "loopback.h"
#include "messagetypes.h"
#include "projectfile.h"
#include "statefixtures.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

const SendType kDevice{ ConnectionKind::Udp, Loopback::DeviceSession };

QByteArray upload(int output, const ChannelData &d)
{
    QByteArray out = hex("F2D401");
    out.append(char(output));
    out.append(char(d.firCoefCount >> 8));
    out.append(char(d.firCoefCount & 0xFF));
    for (int i = 0; i < d.firCoefCount; ++i) {
        quint32 bits;
        std::memcpy(&bits, &d.firCoefs[i], sizeof bits);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char(bits >> shift));
    }
    return out;
}

// A framed command as the send queue holds it.
SendMesStr queued(const QString &kind, const QString &addr, quint8 seq, const QByteArray &body, int waitMs)
{
    return SendMesStr{ kind, addr, AllData::commandFrame(seq, body), QByteArray(), waitMs };
}

// The device's answer to FF D4 01 n: 257 coefficients of `value`.
QByteArray answer(int output, float value)
{
    ChannelData d{};
    d.firCoefCount = 257;
    std::fill(d.firCoefs, d.firCoefs + 257, value);
    return upload(output, d);
}

void setExternal(int output, int count, float value)
{
    ChannelData &d = AllData::channelTable[Channel::FirstOutput + output];
    d.fir.type = FirExternal;
    d.firCoefCount = quint16(count);
    std::fill(d.firCoefs, d.firCoefs + count, value);
    d.firCoefsStale = false;
}

// s with these outputs in one group and no other link.
void linkOnly(DeviceState &s, const QList<int> &outputs)
{
    for (ChannelData &d : s.channelTable)
        d.linkByte = 0;
    for (QList<TypeNumCH> &group : s.linkGroups)
        group.clear();
    if (outputs.isEmpty())
        return;
    const int key = Channel::FirstOutput + outputs.first();
    for (int output : outputs) {
        s.linkGroups[key].append(TypeNumCH(TypeNumCH::Output, quint8(output)));
        s.channelTable[Channel::FirstOutput + output].linkByte = quint8(key + 1);
    }
}

// Default records, a device connected.
void connectedDefaults()
{
    AllData::initDefaultData();
    AllData::deviceLink = kDevice;
    AllData::sessionOpen = true;
}

// Brings the records and the core into a state, or acts on them.
using Step = std::function<void(ControlCore &)>;
// Changes a state.
using Edit = std::function<void(DeviceState &)>;

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Edit)

// What the core does for the connection: the requests it sends for it, and
// what the device's messages may do only while a connection is being made
// or up.
class tst_DeviceSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requests();
    void pushOfTheWholeState();
    void emptyExternalFilterStillUploads();
    void projectSavedAndOpenedUploadsHeldCoefficientsOnly_data();
    void projectSavedAndOpenedUploadsHeldCoefficientsOnly();
    void coefficientAnswerOlderThanTheRecord_data();
    void coefficientAnswerOlderThanTheRecord();
    void ownSetStandsUntilItsUploadGoes_data();
    void ownSetStandsUntilItsUploadGoes();
    void writesOutliveDeviceDataBeforeTheyGo_data();
    void writesOutliveDeviceDataBeforeTheyGo();
    void coefficientsNotTheDevicesAreNotPushed();
    void coefficientsHeldOnlyOnceTheDeviceSentThem();
    void copyStaysOnTheRowsItWrote_data();
    void copyStaysOnTheRowsItWrote();
    void copyUploadsTheFiltersItWrote_data();
    void copyUploadsTheFiltersItWrote();
    void disconnectedDeviceChangesNothing_data();
    void disconnectedDeviceChangesNothing();
    void identityAfterTheSessionEnded();
    void noCoefficientRequestAfterADisconnect();
    void otherConnectionsSpeakForNothing_data();
    void otherConnectionsSpeakForNothing();
    void stateTakenBeforeTheCommandsOnTheirWay_data();
    void stateTakenBeforeTheCommandsOnTheirWay();

private:
    std::unique_ptr<ControlCore> core;
    std::unique_ptr<CoreRecorder> rec;
};

void tst_DeviceSession::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_DeviceSession::init()
{
    AllData::resetToStartValues();
    rec.reset();
    core = makeLocalCore();
    rec = std::make_unique<CoreRecorder>(core.get());
}

void tst_DeviceSession::requests()
{
    const SendType port{ ConnectionKind::Serial, QStringLiteral("ttyV3") };
    core->identify(port);
    core->announceDisconnect(kDevice);
    QCOMPARE(rec->bodies(), (QStringList{ "fff7", "f000" }));
    QCOMPARE(rec->frames.at(0).to, port);
    QCOMPARE(rec->frames.at(1).to, kDevice);
}

// An opened project goes to the device whole, then the coefficients of each
// external filter, each from its own output.
void tst_DeviceSession::pushOfTheWholeState()
{
    QRandomGenerator rng(32);
    randomState(AllData::state, rng, 0x12, 257);
    AllData::channelTable[Channel::FirstOutput + 4].firCoefCount = 513;
    AllData::deviceLink = kDevice;

    core->pushState();
    QCOMPARE(rec->frames.size(), 3);
    for (const CoreRecorder::Frame &f : qAsConst(rec->frames)) {
        QCOMPARE(f.to, kDevice);
        QVERIFY(f.wellFormed);
    }
    QCOMPARE(rec->frames.at(0).body, hex("F200") + AllData::stateRecords());
    QCOMPARE(rec->frames.at(1).body, upload(1, AllData::channelTable[Channel::FirstOutput + 1]));
    QCOMPARE(rec->frames.at(2).body, upload(4, AllData::channelTable[Channel::FirstOutput + 4]));
}

void tst_DeviceSession::emptyExternalFilterStillUploads()
{
    AllData::initDefaultData();
    AllData::channelTable[Channel::FirstOutput + 6].fir.type = FirExternal;
    AllData::channelTable[Channel::FirstOutput + 6].firCoefCount = 0;
    AllData::deviceLink = kDevice;

    core->pushState();
    QCOMPARE(rec->frames.size(), 2);
    QCOMPARE(rec->frames.at(1).body, hex("F2D401060000"));
}

void tst_DeviceSession::projectSavedAndOpenedUploadsHeldCoefficientsOnly_data()
{
    QTest::addColumn<Step>("before");   // how output 7 came to its coefficients before the save
    QTest::addColumn<int>("count");     // its count after the file is opened
    QTest::addColumn<bool>("stale");

    QTest::newRow("coefficients held") << Step([](ControlCore &) { setExternal(6, 300, 0.5f); }) << 300 << false;
    QTest::newRow("device count outside 257..513") << Step([](ControlCore &core) {
        setExternal(6, 300, 0.5f);
        core.onReadyRead(kDevice, hex("F2D401060100") + QByteArray(4 * 256, '\0'));
    }) << 0 << true;
    QTest::newRow("state came, coefficients not yet") << Step([](ControlCore &core) {
        setExternal(6, 300, 0.5f);
        DeviceState device;
        AllData::initDefaultData(device);
        device.channelTable[Channel::FirstOutput + 6].fir.type = FirExternal;
        core.onReadyRead(kDevice, hex("F200") + AllData::stateRecords(device));
    }) << 0 << true;
}

// A project saved while the console does not hold an external filter's
// coefficients stores none for it; opened again, it uploads nothing over
// the device's own and asks the device for them, the count unknown until
// the answer comes.
void tst_DeviceSession::projectSavedAndOpenedUploadsHeldCoefficientsOnly()
{
    QFETCH(Step, before);
    QFETCH(int, count);
    QFETCH(bool, stale);

    connectedDefaults();
    core->setFirRequestDelay(0);
    before(*core);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.ov"));
    QVERIFY(ProjectFile::save(path));

    // Another set in the records, then the file again.
    setExternal(6, 400, 0.75f);
    QTest::qWait(20);
    rec->clear();
    QCOMPARE(ProjectFile::open(path), ProjectFile::OpenResult::Opened);
    // A set the file does not hold is not the console's own.
    QCOMPARE(AllData::channelTable[Channel::FirstOutput + 6].firCoefsWritten, count > 0);
    core->pushState();
    QTest::qWait(20);

    const ChannelData &d = AllData::channelTable[Channel::FirstOutput + 6];
    QCOMPARE(int(d.fir.type), int(FirExternal));
    QCOMPARE(int(d.firCoefCount), count);
    QCOMPARE(d.firCoefsStale, stale);
    QStringList expected{ QString::fromLatin1((hex("F200") + AllData::stateRecords()).toHex()) };
    if (count > 0) {
        QCOMPARE(d.firCoefs[count - 1], 0.5f);
        expected.append(QString::fromLatin1(upload(6, d).toHex()));
    } else {
        expected.append(QStringLiteral("ffd40106"));
    }
    QCOMPARE(rec->bodies(), expected);
}

// The device once sent a coefficient count the records could not take: what
// the records hold for that output is not the device's, so the push leaves
// the device its own and asks for it again.
void tst_DeviceSession::coefficientsNotTheDevicesAreNotPushed()
{
    QRandomGenerator rng(33);
    randomState(AllData::state, rng, 0x12, 300);
    AllData::deviceLink = kDevice;
    AllData::sessionOpen = true;
    // Output 5: a count of 256, which only the count of the records takes.
    core->onReadyRead(kDevice, hex("F2D401040100") + QByteArray(4 * 256, '\0'));
    QVERIFY(AllData::channelTable[Channel::FirstOutput + 4].firCoefsStale);
    rec->clear();

    core->pushState();
    QCOMPARE(rec->frames.size(), 3);
    QCOMPARE(rec->frames.at(1).body, upload(1, AllData::channelTable[Channel::FirstOutput + 1]));
    QCOMPARE(rec->frames.at(2).body, hex("FFD40104"));
}

// The full state names an external filter; its coefficients come later in a
// reply of their own. Until then what the records hold is an earlier
// device's or project's set, and is not saved or pushed as this device's.
void tst_DeviceSession::coefficientsHeldOnlyOnceTheDeviceSentThem()
{
    AllData::initDefaultData();
    ChannelData &out2 = AllData::channelTable[Channel::FirstOutput + 1];
    out2.fir.type = FirExternal;
    out2.firCoefCount = 300;
    std::fill(out2.firCoefs, out2.firCoefs + 300, 0.5f);
    out2.firCoefsStale = false;
    AllData::deviceLink = kDevice;
    AllData::sessionOpen = true;

    DeviceState device;
    AllData::initDefaultData(device);
    device.channelTable[Channel::FirstOutput + 1].fir.type = FirExternal;
    core->onReadyRead(kDevice, hex("F200") + AllData::stateRecords(device));
    QVERIFY(!Codec::firCoefsHeld(out2));
    rec->clear();
    core->pushState();
    QCOMPARE(rec->frames.size(), 2);
    QCOMPARE(rec->frames.at(1).body, hex("FFD40101"));

    // The device's own set arrives.
    QByteArray reply = hex("F2D401010101");
    for (int i = 0; i < 257; ++i)
        reply.append(hex("3E800000"));
    core->onReadyRead(kDevice, reply);
    QVERIFY(Codec::firCoefsHeld(out2));
    QCOMPARE(int(out2.firCoefCount), 257);
    QCOMPARE(out2.firCoefs[256], 0.25f);
    rec->clear();
    core->pushState();
    QCOMPARE(rec->frames.size(), 2);
    QCOMPARE(rec->frames.at(1).body, upload(1, out2));
}

void tst_DeviceSession::coefficientAnswerOlderThanTheRecord_data()
{
    QTest::addColumn<Step>("before");   // done before the request goes out
    QTest::addColumn<Step>("between");  // done after it, before the answer
    QTest::addColumn<float>("kept");    // output 3's coefficients after the answer

    const Step nothing = [](ControlCore &) {};
    const Step write = [](ControlCore &core) {
        setExternal(2, 300, 0.5f);
        core.onMessageHandle(Tag::Fir, notice(KindModuleState, TypeNumCH(TypeNumCH::Output, 2), KindFirCoefs));
    };
    QTest::newRow("nothing written") << nothing << nothing << 0.25f;
    QTest::newRow("written before the request") << write << nothing << 0.25f;
    QTest::newRow("written after the request") << nothing << write << 0.5f;
    QTest::newRow("written on a linked output") << Step([](ControlCore &) {
        QVERIFY(AllData::linkChannel(Channel::FirstOutput + 2, Channel::FirstOutput + 2));
        QVERIFY(AllData::linkChannel(Channel::FirstOutput + 5, Channel::FirstOutput + 2));
    }) << Step([](ControlCore &core) {
        setExternal(5, 300, 0.5f);
        core.onMessageHandle(Tag::Fir, notice(KindModuleState, TypeNumCH(TypeNumCH::Output, 5), KindFirCoefs));
    }) << 0.5f;
    QTest::newRow("copied onto it") << nothing << Step([](ControlCore &core) {
        setExternal(4, 300, 0.5f);
        AllData::channelTable[Channel::FirstOutput + 2] = AllData::channelTable[Channel::FirstOutput + 4];
        core.onMessageHandle(Tag::Copy, MessageCtl::of(KindModuleState, TypeNumCH(0, 0), 0,
                                                       TypeNumCH(TypeNumCH::Output, 2)));
    }) << 0.5f;
    QTest::newRow("project opened") << nothing << Step([](ControlCore &core) {
        DeviceState project;
        AllData::initDefaultData(project);
        ChannelData &d = project.channelTable[Channel::FirstOutput + 2];
        d.fir.type = FirExternal;
        d.firCoefCount = 300;
        std::fill(d.firCoefs, d.firCoefs + 300, 0.5f);
        QVERIFY(ProjectFile::applyImage(AllData::stateImage(project)));
        core.pushState();
    }) << 0.5f;
}

// Choosing "External filter" asks the device for output 3's coefficients.
// Its answer holds the set from before anything the console wrote after the
// request: that set is not taken, the written one stands.
void tst_DeviceSession::coefficientAnswerOlderThanTheRecord()
{
    QFETCH(Step, before);
    QFETCH(Step, between);
    QFETCH(float, kept);

    connectedDefaults();
    setExternal(2, 260, 0.125f);
    before(*core);
    core->onMessageHandle(Tag::Fir, notice(KindExternalFir, TypeNumCH(TypeNumCH::Output, 2), CmdFir));
    QVERIFY(rec->bodies().contains(QStringLiteral("ffd40102")));
    between(*core);

    core->onReadyRead(kDevice, answer(2, 0.25f));
    const ChannelData &d = AllData::channelTable[Channel::FirstOutput + 2];
    QCOMPARE(int(d.firCoefCount), kept == 0.25f ? 257 : 300);
    QCOMPARE(d.firCoefs[0], kept);
    QCOMPARE(d.firCoefs[256], kept);
    QVERIFY(Codec::firCoefsHeld(d));

    // The next request's answer is taken again.
    core->onMessageHandle(Tag::Fir, notice(KindExternalFir, TypeNumCH(TypeNumCH::Output, 2), CmdFir));
    core->onReadyRead(kDevice, answer(2, 0.375f));
    QCOMPARE(int(d.firCoefCount), 257);
    QCOMPARE(d.firCoefs[0], 0.375f);
}

void tst_DeviceSession::ownSetStandsUntilItsUploadGoes_data()
{
    QTest::addColumn<Step>("write");    // a page's or a project's record write, its notice still to come
    QTest::addColumn<Step>("notice");   // that notice reaching the core
    QTest::addColumn<bool>("afterState"); // the request is the one after a state; else "External filter"

    const TypeNumCH out3(TypeNumCH::Output, 2);
    const Step firWrite = [](ControlCore &) {
        setExternal(2, 300, 0.5f);
        Codec::markFirCoefsOwn(AllData::channelTable[Channel::FirstOutput + 2]);
    };
    const Step firNotice = [out3](ControlCore &core) {
        core.onMessageHandle(Tag::Fir, notice(KindModuleState, out3, KindFirCoefs));
    };
    const Step copy = [](ControlCore &) {
        setExternal(5, 300, 0.5f);
        QVERIFY(AllData::copyChannel(Channel::FirstOutput + 5, Channel::FirstOutput + 2));
    };
    const Step copyNotice = [out3](ControlCore &core) {
        core.onMessageHandle(Tag::Copy,
                             MessageCtl::of(KindModuleState, TypeNumCH(TypeNumCH::Output, 5), 0, out3));
    };
    const Step open = [](ControlCore &) {
        DeviceState project = AllData::state;
        ChannelData &d = project.channelTable[Channel::FirstOutput + 2];
        d.firCoefCount = 300;
        std::fill(d.firCoefs, d.firCoefs + 300, 0.5f);
        QVERIFY(ProjectFile::applyImage(AllData::stateImage(project)));
    };
    const Step push = [](ControlCore &core) { core.pushState(); };
    for (bool afterState : {false, true}) {
        const char *request = afterState ? ", request after a state" : ", External filter chosen";
        QTest::newRow(qPrintable(QStringLiteral("FIR write") + request)) << firWrite << firNotice << afterState;
        QTest::newRow(qPrintable(QStringLiteral("copy") + request)) << copy << copyNotice << afterState;
        QTest::newRow(qPrintable(QStringLiteral("project open") + request)) << open << push << afterState;
    }
}

// A page writes a set into the record, then sends its notice, from which the
// core builds the upload. A coefficient request the core sends in between
// is answered with the set the upload replaces: that answer is not taken,
// and the upload carries the written set.
void tst_DeviceSession::ownSetStandsUntilItsUploadGoes()
{
    QFETCH(Step, write);
    QFETCH(Step, notice);
    QFETCH(bool, afterState);

    connectedDefaults();
    setExternal(2, 260, 0.125f);
    const TypeNumCH out3(TypeNumCH::Output, 2);
    if (afterState) {
        // The request falls due a while after the state, which carries the
        // device's set.
        core->setFirRequestDelay(30);
        DeviceState device = AllData::state;
        core->onReadyRead(kDevice, hex("F200") + AllData::stateRecords(device));
        core->onReadyRead(kDevice, answer(2, 0.125f));
    }
    write(*core);
    rec->clear();
    if (afterState)
        QTRY_VERIFY_WITH_TIMEOUT(rec->bodies().contains(QStringLiteral("ffd40102")), 2000);
    else
        core->onMessageHandle(Tag::Fir, ::notice(KindExternalFir, out3, CmdFir));
    QCOMPARE(rec->bodies().count(QStringLiteral("ffd40102")), 1);
    core->onReadyRead(kDevice, answer(2, 0.25f));

    const ChannelData &d = AllData::channelTable[Channel::FirstOutput + 2];
    QCOMPARE(int(d.firCoefCount), 300);
    QCOMPARE(d.firCoefs[0], 0.5f);
    rec->clear();
    notice(*core);
    QVERIFY(rec->bodies().contains(QString::fromLatin1(upload(2, d).toHex())));
    QCOMPARE(d.firCoefs[299], 0.5f);

    // The upload has gone: the next request's answer is the device's set.
    core->onMessageHandle(Tag::Fir, ::notice(KindExternalFir, out3, CmdFir));
    core->onReadyRead(kDevice, answer(2, 0.375f));
    QCOMPARE(int(d.firCoefCount), 257);
    QCOMPARE(d.firCoefs[0], 0.375f);
}

void tst_DeviceSession::writesOutliveDeviceDataBeforeTheyGo_data()
{
    QTest::addColumn<bool>("copy");           // a channel copy from output 6; else a FIR write
    QTest::addColumn<QString>("deviceData");  // what the device sends before the core has the notice

    for (bool copy : {true, false}) {
        const QString write = copy ? QStringLiteral("copy") : QStringLiteral("FIR write");
        QTest::newRow(qPrintable(write + QStringLiteral(", then a whole state"))) << copy << "state";
        QTest::newRow(qPrintable(write + QStringLiteral(", then a state without coefficients")))
            << copy << "bare state";
        QTest::newRow(qPrintable(write + QStringLiteral(", then EQ records of output 3"))) << copy << "EQ records";
    }
}

// A copy or a FIR write is in the records and on the pages, its notice still
// on the way to the core (the copy's after its box), when the device sends
// data of its own over those records: the write is what goes out, and what
// the records keep.
void tst_DeviceSession::writesOutliveDeviceDataBeforeTheyGo()
{
    QFETCH(bool, copy);
    QFETCH(QString, deviceData);

    connectedDefaults();
    const int out3 = Channel::FirstOutput + 2;
    setExternal(2, 260, 0.125f);
    AllData::channelTable[out3].gain = 10;
    AllData::channelTable[out3].peq.gain[0] = 400;
    const DeviceState device = AllData::state;

    if (copy) {
        setExternal(5, 300, 0.5f);
        AllData::channelTable[Channel::FirstOutput + 5].gain = 50;
        AllData::channelTable[Channel::FirstOutput + 5].peq.gain[0] = 450;
        QVERIFY(AllData::copyChannel(Channel::FirstOutput + 5, out3));
    } else {
        setExternal(2, 300, 0.5f);
        Codec::markFirCoefsOwn(AllData::channelTable[out3]);
    }

    QByteArray message;
    if (deviceData == QLatin1String("state"))
        message = DeviceCommands::fullState(device);
    else if (deviceData == QLatin1String("bare state"))
        message = hex("F200") + AllData::stateRecords(device);
    else
        message = DeviceCommands::eqRecords(device, out3);
    core->onReadyRead(kDevice, message);
    rec->clear();
    if (copy)
        core->onMessageHandle(Tag::Copy, MessageCtl::of(KindModuleState, TypeNumCH(0, 0), 0,
                                                        TypeNumCH(TypeNumCH::Output, 2)));
    else
        core->onMessageHandle(Tag::Fir, notice(KindModuleState, TypeNumCH(TypeNumCH::Output, 2), KindFirCoefs));

    const ChannelData &d = AllData::channelTable[out3];
    QCOMPARE(int(d.firCoefCount), 300);
    QCOMPARE(d.firCoefs[299], 0.5f);
    QVERIFY(rec->bodies().contains(QString::fromLatin1(upload(2, d).toHex())));
    if (copy) {
        QCOMPARE(int(d.gain), 50);
        QCOMPARE(int(d.peq.gain[0]), 450);
        QCOMPARE(rec->frames.at(0).body, hex("F200") + AllData::stateRecords());
    }
}

void tst_DeviceSession::copyStaysOnTheRowsItWrote_data()
{
    QTest::addColumn<QList<int>>("group");        // outputs linked with output 3 when the copy is made
    QTest::addColumn<bool>("deviceState");        // the device sends its state before the core has the notice
    QTest::addColumn<QList<int>>("deviceGroup");  // the outputs that state links
    QTest::addColumn<int>("pageGain");            // a page's gain for output 3 after the box, -1 for none
    QTest::addColumn<QList<int>>("copied");       // the outputs that end as the copy

    const QList<int> none;
    const QList<int> three{2};
    const QList<int> threeAndFour{2, 3};
    QTest::newRow("linked target, nothing from the device") << threeAndFour << false << none << -1 << threeAndFour;
    QTest::newRow("unlinked target, the device's state links it with output 4")
        << none << true << threeAndFour << -1 << three;
    QTest::newRow("linked target, the device's state dissolves the group")
        << threeAndFour << true << none << -1 << threeAndFour;
    QTest::newRow("a page's edit after the box") << none << false << none << 20 << three;
    QTest::newRow("a page's edit after the box and the device's state") << none << true << none << 20 << three;
}

// Output 6 (external, 300 known coefficients) is copied onto output 3 and
// the outputs linked with it. The device may send its state before the core
// has the copy's notice, and a page may change output 3 after the box: the
// rows the copy was made on end as the copy, with their coefficients
// uploaded, any later edit on top; no other row is touched, and no row takes
// the source's meter readings.
void tst_DeviceSession::copyStaysOnTheRowsItWrote()
{
    QFETCH(QList<int>, group);
    QFETCH(bool, deviceState);
    QFETCH(QList<int>, deviceGroup);
    QFETCH(int, pageGain);
    QFETCH(QList<int>, copied);

    connectedDefaults();
    const int out3 = Channel::FirstOutput + 2;
    const int out4 = Channel::FirstOutput + 3;
    const int out6 = Channel::FirstOutput + 5;
    setExternal(5, 300, 0.5f);
    AllData::channelTable[out6].gain = 50;
    AllData::channelTable[out3].gain = 10;
    AllData::channelTable[out4].gain = 33;
    const int ownLevel[2] = {7, 9};
    for (int i : {0, 1}) {
        ChannelData &d = AllData::channelTable[out3 + i];
        d.level = ownLevel[i];
        std::fill(std::begin(d.deqLiveGain), std::end(d.deqLiveGain), quint16(200 + i));
    }
    AllData::channelTable[out6].level = 90;
    std::fill(std::begin(AllData::channelTable[out6].deqLiveGain),
              std::end(AllData::channelTable[out6].deqLiveGain), quint16(111));
    const quint8 out4Type = AllData::channelTable[out4].fir.type;
    // The device runs output 4 as a low-pass filter.
    auto device = std::make_unique<DeviceState>(AllData::state);
    device->channelTable[out4].fir.type = FirLowPass;
    linkOnly(*device, deviceGroup);
    linkOnly(AllData::state, group);

    QVERIFY(AllData::copyChannel(out6, out3));
    if (deviceState)
        core->onReadyRead(kDevice, DeviceCommands::fullState(*device));
    if (pageGain >= 0)
        AllData::channelTable[out3].gain = quint8(pageGain);
    rec->clear();
    core->onMessageHandle(Tag::Copy, MessageCtl::of(KindModuleState, TypeNumCH(0, 0), 0,
                                                    TypeNumCH(TypeNumCH::Output, 2)));

    QCOMPARE(rec->frames.size(), 1 + copied.size());
    QCOMPARE(rec->frames.at(0).body, hex("F200") + AllData::stateRecords());
    for (int i : {0, 1}) {
        const ChannelData &d = AllData::channelTable[out3 + i];
        const int output = 2 + i;
        const QByteArray name = "output " + QByteArray::number(output + 1);
        const int at = copied.indexOf(output);
        if (at >= 0) {
            QVERIFY2(int(d.gain) == (i == 0 && pageGain >= 0 ? pageGain : 50), name.constData());
            QVERIFY2(d.fir.type == FirExternal && d.firCoefCount == 300 && d.firCoefs[299] == 0.5f,
                     name.constData());
            QCOMPARE(rec->frames.at(1 + at).body, upload(output, d));
        } else {
            // Only output 4 is ever left out: it keeps what it runs.
            QCOMPARE(output, 3);
            QCOMPARE(int(d.gain), 33);
            QCOMPARE(int(d.fir.type), deviceState ? int(FirLowPass) : int(out4Type));
        }
        QVERIFY2(d.level == ownLevel[i] && d.deqLiveGain[4] == 200 + i, name.constData());
    }
}

void tst_DeviceSession::copyUploadsTheFiltersItWrote_data()
{
    QTest::addColumn<TypeNumCH>("target");
    QTest::addColumn<QList<int>>("group");      // outputs linked with the target
    QTest::addColumn<QList<int>>("external");   // outputs whose filter runs on imported coefficients
    QTest::addColumn<QList<int>>("unknown");    // those of them whose coefficients the console does not know
    QTest::addColumn<QStringList>("sent");      // after the state: "upload n" or "request n", output n

    const TypeNumCH out2(TypeNumCH::Output, 1);
    const QList<int> none;
    QTest::newRow("unlinked external output") << out2 << none << QList<int>{1} << none << QStringList{"upload 1"};
    QTest::newRow("linked group, both external")
        << out2 << QList<int>{1, 4} << QList<int>{1, 4} << none << QStringList{"upload 1", "upload 4"};
    QTest::newRow("other outputs' filters stay") << out2 << none << QList<int>{1, 6} << none << QStringList{"upload 1"};
    QTest::newRow("designed filter: no upload") << out2 << none << none << none << QStringList{};
    QTest::newRow("input target") << TypeNumCH(TypeNumCH::Input, 1) << none << QList<int>{1} << none << QStringList{};
    // The copy carried a set the console does not know: the device keeps
    // its own, which the console asks for.
    QTest::newRow("unknown coefficients") << out2 << none << QList<int>{1} << QList<int>{1}
                                          << QStringList{"request 1"};
    QTest::newRow("linked group, one unknown")
        << out2 << QList<int>{1, 4} << QList<int>{1, 4} << QList<int>{4} << QStringList{"upload 1", "request 4"};
}

// The state records carry an output's FIR type but not its imported
// coefficients: a copy sends the coefficients of the outputs it wrote, or
// asks the device for those it could not.
void tst_DeviceSession::copyUploadsTheFiltersItWrote()
{
    QFETCH(TypeNumCH, target);
    QFETCH(QList<int>, group);
    QFETCH(QList<int>, external);
    QFETCH(QList<int>, unknown);
    QFETCH(QStringList, sent);

    AllData::initDefaultData();
    for (int output : external) {
        ChannelData &d = AllData::channelTable[Channel::FirstOutput + output];
        d.fir.type = FirExternal;
        d.firCoefCount = 300;
        for (int i = 0; i < d.firCoefCount; ++i)
            d.firCoefs[i] = 0.001f * float(i + output);
    }
    for (int output : unknown) {
        ChannelData &d = AllData::channelTable[Channel::FirstOutput + output];
        d.firCoefCount = 0;
        d.firCoefsStale = true;
        d.firCoefsWritten = true;
    }
    for (int output : group)
        QVERIFY(AllData::linkChannel(Channel::FirstOutput + output, Channel::FirstOutput + group.first()));
    AllData::deviceLink = kDevice;

    core->onMessageHandle(Tag::Copy, MessageCtl::of(KindModuleState, TypeNumCH(0, 0), 0, target));
    QCOMPARE(rec->frames.size(), 1 + sent.size());
    QVERIFY(rec->frames.at(0).body.startsWith(hex("F200")));
    for (int i = 0; i < sent.size(); ++i) {
        const QStringList step = sent.at(i).split(QLatin1Char(' '));
        const int output = step.at(1).toInt();
        const ChannelData &d = AllData::channelTable[Channel::FirstOutput + output];
        QCOMPARE(rec->frames.at(1 + i).to, kDevice);
        QCOMPARE(rec->frames.at(1 + i).body,
                 step.at(0) == QLatin1String("upload") ? upload(output, d) : hex("FFD401") + char(output));
        // The answer to a request is taken; after an upload it is older.
        QCOMPARE(d.firCoefsWritten, step.at(0) == QLatin1String("upload"));
    }
}

void tst_DeviceSession::disconnectedDeviceChangesNothing_data()
{
    QTest::addColumn<QByteArray>("message");

    DeviceState sent;
    QRandomGenerator rng(9);
    randomState(sent, rng, 0, 0);
    QTest::newRow("status 7E") << hex("F1007E");
    QTest::newRow("status 7F") << hex("F1007F");
    QTest::newRow("identity") << hex("F7D448");
    QTest::newRow("full state") << QByteArray(hex("F200") + AllData::stateRecords(sent));
    QTest::newRow("level report") << QByteArray(hex("F2F5") + QByteArray(52, '\x60'));
    QTest::newRow("FIR coefficients") << QByteArray(hex("F2D4010001013F800000") + QByteArray(1024, '\0'));
}

// After a disconnect or a give-up, until the next connect, the device's
// messages change no record, ask the device for nothing and report nothing.
void tst_DeviceSession::disconnectedDeviceChangesNothing()
{
    QFETCH(QByteArray, message);
    QRandomGenerator rng(4);
    randomState(AllData::state, rng, 0, 0);
    const QByteArray before = AllData::stateImage();
    AllData::sessionOpen = false;

    core->onReadyRead(kDevice, message);
    QCoreApplication::processEvents();
    QVERIFY(rec->order.isEmpty());
    QCOMPARE(AllData::stateImage(), before);
    QVERIFY(AllData::currentLink().isEmpty());
    QCOMPARE(AllData::deviceModel, QByteArray("M612"));

    // While a connection is being made the same message counts.
    AllData::sessionOpen = true;
    core->onReadyRead(kDevice, message);
    QVERIFY(!rec->order.isEmpty());
}

// An identity whose message was let through just before a disconnect or a
// give-up is handled once the session has ended: the console stays without a
// device, sends nothing (no F0 7F, no heartbeat, no state request) and
// tells no one.
void tst_DeviceSession::identityAfterTheSessionEnded()
{
    AllData::sessionOpen = false;
    core->setHeartInterval(20);
    QSignalSpy identified(core.get(), &ControlCore::sigIdentified);

    core->onIdentity(kDevice, hex("D448"));
    QTest::qWait(100);
    QVERIFY(AllData::currentLink().isEmpty());
    QVERIFY(!AllData::connected());
    QCOMPARE(AllData::deviceModel, QByteArray("M612"));
    QVERIFY2(rec->order.isEmpty(), qPrintable(rec->order.join(QLatin1Char(' '))));
    QCOMPARE(identified.count(), 0);

    // In a session the same identity makes the device.
    AllData::sessionOpen = true;
    core->onIdentity(kDevice, hex("D448"));
    QCOMPARE(AllData::currentLink(), kDevice);
    QCOMPARE(rec->bodies().mid(0, 2), (QStringList{ "f07f", "fff200" }));
    QCOMPARE(identified.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(rec->bodies().contains(QStringLiteral("fa")), 1000);
}

// A disconnect within the pause after a full state leaves the coefficient
// requests unsent: they would follow the disconnect notice.
void tst_DeviceSession::noCoefficientRequestAfterADisconnect()
{
    DeviceState sent;
    QRandomGenerator rng(5);
    randomState(sent, rng, 0x02, 300);
    AllData::sessionOpen = true;
    AllData::deviceLink = kDevice;
    core->setFirRequestDelay(30);
    core->onReadyRead(kDevice, hex("F200") + AllData::stateRecords(sent));
    QVERIFY(rec->bodies().isEmpty());

    {
        RecordsLock lock;
        AllData::sessionOpen = false;
        AllData::clearDeviceLink();
    }
    QTest::qWait(120);
    QVERIFY(rec->bodies().isEmpty());
}

void tst_DeviceSession::otherConnectionsSpeakForNothing_data()
{
    disconnectedDeviceChangesNothing_data();
}

// A device has answered on one connection; another connection the console
// still listens on (a serial port tried earlier, the address of earlier
// settings) changes no record, is asked for nothing and reports nothing.
void tst_DeviceSession::otherConnectionsSpeakForNothing()
{
    QFETCH(QByteArray, message);
    const SendType other{ ConnectionKind::Serial, QStringLiteral("ttyOther") };
    QRandomGenerator rng(6);
    randomState(AllData::state, rng, 0, 0);
    AllData::sessionOpen = true;
    AllData::deviceLink = kDevice;
    AllData::deviceModel = hex("D448");
    const QByteArray before = AllData::stateImage();

    core->onReadyRead(other, message);
    QCoreApplication::processEvents();
    QVERIFY(rec->order.isEmpty());
    QCOMPARE(AllData::stateImage(), before);
    QCOMPARE(AllData::currentLink(), kDevice);

    // The device itself is heard.
    core->onReadyRead(kDevice, message);
    QVERIFY(!rec->order.isEmpty());
}

void tst_DeviceSession::stateTakenBeforeTheCommandsOnTheirWay_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Edit>("carried");     // what the message and the frames over it leave in the records

    DeviceState sent;
    AllData::initDefaultData(sent);
    sent.channelTable[0].gain = 86;
    sent.channelTable[1].gain = 70;
    sent.channelTable[0].peq.gain[7] = 460;
    sent.channelTable[2].geq.gain[4] = 300;
    sent.deviceId = 7;
    // The frames on their way: input A's PEQ band 3, its gain and the device id.
    auto peqFrame = [](DeviceState &s) {
        s.channelTable[0].peq.gain[3] = 500;
        s.channelTable[0].peq.q[3] = 20;
        s.channelTable[0].peq.freq[3] = 1000;
    };

    QTest::newRow("full state: every frame goes over it")
        << QByteArray(hex("F200") + AllData::stateRecords(sent)) << Edit([peqFrame](DeviceState &s) {
               s.channelTable[0].gain = 0x64;
               s.channelTable[1].gain = 70;
               s.channelTable[0].peq.gain[7] = 460;
               s.channelTable[2].geq.gain[4] = 300;
               peqFrame(s);
               s.deviceId = 0x63;
           });
    QByteArray eq = hex("F204");
    for (quint8 command : { CmdEq, CmdGeq, CmdDeq }) {
        QByteArray rows = AllData::moduleBlock(command, TypeNumCH::Input, -1, -1, sent);
        eq += Codec::recordMarker() + char(command) + rows;
    }
    QTest::newRow("EQ records of the inputs: the PEQ frame goes over them, not the gain or the id")
        << eq << Edit([peqFrame](DeviceState &s) {
               s.channelTable[0].peq.gain[7] = 460;
               s.channelTable[2].geq.gain[4] = 300;
               peqFrame(s);
           });
    QTest::newRow("EQ records of input C: no frame of input A goes over them")
        << DeviceCommands::eqRecords(sent, 2) << Edit([](DeviceState &s) { s.channelTable[2].geq.gain[4] = 300; });
    QTest::newRow("EQ records of input A: its PEQ frame goes over them, not its gain")
        << DeviceCommands::eqRecords(sent, 0) << Edit([peqFrame](DeviceState &s) {
               s.channelTable[0].peq.gain[7] = 460;
               peqFrame(s);
           });
    QTest::newRow("device records of the id: the id frame goes over them, not the gain or the PEQ")
        << DeviceCommands::deviceRecords(Codec::recordMarker()
                                         + AllData::buildCommand(KindDeviceId, -1, -1, -1, -1, -1, sent))
        << Edit([](DeviceState &s) { s.deviceId = 0x63; });
    QTest::newRow("device records of the input gains: the gain frames go over them, not the id")
        << DeviceCommands::deviceRecords(AllData::moduleRecord(CmdGain, TypeNumCH::Input, -1, -1, sent))
        << Edit([](DeviceState &s) {
               s.channelTable[0].gain = 0x64;
               s.channelTable[1].gain = 70;
           });
}

// The device sent its records before it took the commands still in flight
// or queued to it: they go over the records again, in order, and nothing
// is sent for it. Frames to another connection are not the device's. The
// pages wrote newer values after those frames were built and their notices
// are still to come: a message with part of the records, which refreshes no
// page for what it did not carry, leaves those values as they are.
void tst_DeviceSession::stateTakenBeforeTheCommandsOnTheirWay()
{
    QFETCH(QByteArray, message);
    QFETCH(Edit, carried);
    AllData::initDefaultData();
    AllData::sessionOpen = true;
    AllData::deviceLink = kDevice;
    const SendType other{ ConnectionKind::Serial, QStringLiteral("ttyOther") };
    QList<SendMesStr> pending = {
        queued(kDevice.type, kDevice.addr, 1, hex("01000050"), 500),      // in flight
        queued(kDevice.type, kDevice.addr, 2, hex("FFF200"), 2500),
        queued(other.type, other.addr, 3, hex("DC2A"), 500),
        queued(kDevice.type, kDevice.addr, 4, hex("0407000003") + hex("01F4") + char(20) + hex("03E8"), 500),
        queued(kDevice.type, kDevice.addr, 5, hex("01000064"), 500),
        queued(kDevice.type, kDevice.addr, 6, hex("DC63"), 500),
    };
    QByteArray asked;
    core->setPendingFrames([&pending, &asked](const QByteArray &m) {
        asked = m;
        return pending;
    });
    // The pages' edits since, their notices not yet handled by the core.
    AllData::channelTable[0].gain = 0x70;
    AllData::channelTable[0].peq.gain[3] = 520;
    AllData::deviceId = 99;
    auto expected = std::make_unique<DeviceState>(AllData::state);
    carried(*expected);

    core->onReadyRead(kDevice, message);
    QCOMPARE(asked, message);
    const QString diff = firstDifference(AllData::state, *expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(int(AllData::deviceId), int(expected->deviceId));
    // The frames are not sent again: the device takes them as they are.
    QVERIFY(rec->frames.isEmpty());
}

QTEST_GUILESS_MAIN(tst_DeviceSession)
#include "tst_devicesession.moc"
