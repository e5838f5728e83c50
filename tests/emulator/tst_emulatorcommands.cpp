// Every command the console sends, built by the console's encoder, changes
// the emulator's model the way it changed the console's records.

#include "codecbytes.h"
#include "consoleclient.h"
#include "deviceemulator.h"
#include "loopback.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

const QHostAddress kDevice(Loopback::EmulatorCommands);
// Passed where a channel's type would stand, to aim a gain, mute or routing call at the generator.
constexpr int kGen = TypeNumCH::DeviceWide;

// One encoder call: kind and parameters as the protocol core passes them.
struct Call
{
    int kind;
    // Parameters left out reach the encoder as -1. What a position means depends on the kind: {
    // KindGain, 1, 7 } gives type 1 and number 7, which is output 8, while PEQ, GEQ and DEQ calls
    // begin with a selector.
    int p1 = -1, p2 = -1, p3 = -1, p4 = -1, p5 = -1;
};

// What the console changes in its records, and the commands it then sends.
struct Case
{
    // Also the label of the data row, so it is what a failure shows.
    const char *name;
    // Runs once on a copy of the emulator's model, before any call is encoded.
    std::function<void(DeviceState &)> edit;
    // Sent in this order, each encoded from the fully edited records and answered before the next
    // goes out.
    QList<Call> calls;
    // False where the commands must leave the carried state as it was and only have to be
    // answered.
    bool changes = true;
};

// Rows 0 to 3 are inputs A to D and rows 4 to 11 are outputs 1 to 8, so output 3 is row 6.
ChannelData &row(DeviceState &s, int r) { return s.channelTable[r]; }

// Clears the link bytes and the groups together, since both describe the same links and the
// comparison looks at both.
void clearLinks(DeviceState &s)
{
    for (ChannelData &d : s.channelTable)
        d.linkByte = 0;
    for (auto &group : s.linkGroups)
        group.clear();
}

const QVector<Case> &cases()
{
    // Built on the first call and kept, so references and indexes into it stay valid. The cases
    // run against one model that keeps earlier changes, so a new case must set values that differ
    // from what the cases before it leave behind, or its check for a change fails.
    static const QVector<Case> table = {
        { "gain of input B", [](DeviceState &s) { row(s, 1).gain = 77; }, { { KindGain, 0, 1 } } },
        { "gain of output 8", [](DeviceState &s) { row(s, 11).gain = 55; }, { { KindGain, 1, 7 } } },
        { "generator level", [](DeviceState &s) { s.genLevel = 44; }, { { KindGain, kGen, 0 } } },
        { "mute of output 3", [](DeviceState &s) { row(s, 6).mute = 127; }, { { KindMute, 1, 2 } } },
        { "generator switched", [](DeviceState &s) { s.genMute = s.genMute ? 0 : 127; }, { { KindMute, kGen, 0 } } },
        { "phase of input D", [](DeviceState &s) { row(s, 3).phase = 127; }, { { KindPhase, 0, 3 } } },
        { "delay of output 4", [](DeviceState &s) { row(s, 7).delay = 1234; }, { { KindDelay, 1, 3 } } },
        { "delay bypass of input A", [](DeviceState &s) { row(s, 0).delayBypass = 127; }, { { KindDelayBypass, 0, 0 } } },
        { "PEQ band of output 2",
          [](DeviceState &s) {
              // One command carries gain, Q and frequency together. In its call the first 7
              // selects that form, the second is the band counted from 0, and 1, 1 is output 2,
              // hence row 4 + 1 = 5.
              EqBlock &peq = row(s, 5).peq;
              peq.gain[7] = 520;
              peq.q[7] = 33;
              peq.freq[7] = 20000;
          },
          { { KindPeqCurveBand, 7, 7, 1, 1 } } },
        { "PEQ band type of input A", [](DeviceState &s) { row(s, 0).peq.type[14] = FilterType::HighShelf; },
          { { KindPeqCurveBand, 6, 14, 0, 0 } } },
        { "PEQ switch of output 1", [](DeviceState &s) { row(s, 4).peqBypass = 0; }, { { KindPeqCurveBand, 1, 1, 0 } } },
        { "high-pass of input B",
          [](DeviceState &s) {
              // Filter type and frequency travel separately, so two fields need two calls. These
              // calls have no band: 0, 1 after the selector is input B.
              row(s, 1).hpType = FilterType::Bessel18;
              row(s, 1).hpFreq = 150;
          },
          { { KindPeqCurveBand, 2, 0, 1 }, { KindPeqCurveBand, 4, 0, 1 } } },
        { "low-pass of output 7",
          [](DeviceState &s) {
              row(s, 10).lpType = FilterType::Linkwitz48;
              row(s, 10).lpFreq = 18000;
          },
          { { KindPeqCurveBand, 3, 1, 6 }, { KindPeqCurveBand, 5, 1, 6 } } },
        { "GEQ band 31 of input D",
          [](DeviceState &s) {
              // Index 30 is band 31, the last one. The gain and the frequency are both above 255
              // and so need more than one byte.
              EqBlock &geq = row(s, 3).geq;
              geq.gain[30] = 520;
              geq.q[30] = 40;
              geq.freq[30] = 19000;
          },
          { { KindGeq, 2, 30, 0, 3 } } },
        { "GEQ switch of input C", [](DeviceState &s) { row(s, 2).geqBypass = 0; }, { { KindGeq, 1, 0, 2 } } },
        { "DEQ mode, threshold and timing of input B band 5",
          [](DeviceState &s) {
              // Five fields take five commands, each for band index 4, which is the fifth and last
              // DEQ band.
              ChannelData &d = row(s, 1);
              d.deqMode[4] = FilterType::BoostAbove;
              d.deqThreshold[4] = 120;
              d.deqRatio[4] = 8;
              d.deqAttack[4] = 30;
              d.deqRelease[4] = 60;
          },
          { { KindDeq, 1, 4, 0, 1 }, { KindDeq, 2, 4, 0, 1 }, { KindDeq, 6, 4, 0, 1 }, { KindDeq, 7, 4, 0, 1 },
            { KindDeq, 8, 4, 0, 1 } } },
        { "DEQ band and type of input C",
          [](DeviceState &s) {
              // Four fields are covered by two calls, as one of the commands carries several
              // values of the band.
              EqBlock &deq = row(s, 2).deq;
              deq.gain[0] = 300;
              deq.q[0] = 12;
              deq.freq[0] = 80;
              deq.type[0] = FilterType::LowShelf;
          },
          { { KindDeq, 4, 0, 0, 2 }, { KindDeq, 3, 0, 0, 2 } } },
        // The switch travels inverted; both ways round.
        { "DEQ band switch, first toggle", [](DeviceState &s) { row(s, 3).deq.bypass[2] ^= 1; },
          { { KindDeq, 5, 2, 0, 3 } } },
        { "DEQ band switch, second toggle", [](DeviceState &s) { row(s, 3).deq.bypass[2] ^= 1; },
          { { KindDeq, 5, 2, 0, 3 } } },
        { "compressor of output 1",
          [](DeviceState &s) {
              // Each of the seven fields has its own parameter number, 1 to 7, and its own
              // command.
              ChannelData &d = row(s, 4);
              d.compSwitch = 0;
              d.compLevel = 99;
              d.compRatio = 70;
              d.compAttack = 3;
              d.compRelease = 9;
              d.compThreshold = 40;
              d.compMode = 1;
          },
          { { KindComp, 1, 1, 0 }, { KindComp, 2, 1, 0 }, { KindComp, 3, 1, 0 }, { KindComp, 4, 1, 0 },
            { KindComp, 5, 1, 0 }, { KindComp, 6, 1, 0 }, { KindComp, 7, 1, 0 } } },
        { "noise gate of input A",
          [](DeviceState &s) {
              // The gate has five parameters, numbered 1 to 5, each sent by itself.
              ChannelData &d = row(s, 0);
              d.gateSwitch = 1;
              d.gateLevel = 77;
              d.gateAttack = 8;
              d.gateHold = 15;
              d.gateRelease = 30;
          },
          { { KindGate, 1, 0, 0 }, { KindGate, 2, 0, 0 }, { KindGate, 3, 0, 0 }, { KindGate, 4, 0, 0 },
            { KindGate, 5, 0, 0 } } },
        { "routing point input C to output 6", [](DeviceState &s) { row(s, 2).routeToOutput[5] ^= 1; },
          { { KindRoute, 0, 2, 1, 5 } } },
        { "routing reset",
          [](DeviceState &s) {
              // Clears the eight output points of each input with a single command. At least one
              // point must be set beforehand for this to count as a change.
              for (int r = 0; r < Channel::InputCount; ++r)
                  std::memset(row(s, r).routeToOutput, 0, 8);
          },
          { { KindModuleState, KindRoute, 0, 0, 1, 0 } } },
        { "generator to output 4", [](DeviceState &s) { s.genOutputs[3] ^= 1; },
          { { KindModuleState, KindRoute, 1, 3, kGen, 0 } } },
        { "generator type, frequency and sweep",
          [](DeviceState &s) {
              s.genType = 2;
              s.genFreq = 440;
              s.genSweepTime = 9;
          },
          { { KindGenerator, 1 }, { KindGenerator, 2 }, { KindGenerator, 3 } } },
        { "FIR parameters of output 4",
          [](DeviceState &s) {
              // Each field is sent under its own FirId, so a field added to the edit also needs a
              // call in the list below.
              FirParam &f = row(s, 7).fir;
              f.type = FirBandPass;
              f.order = 1024;
              f.window = WindowKaiser;
              f.freq1 = 300;
              f.freq2 = 3000;
              f.attenuation = 80;
          },
          { { KindFirParam, 1, 3, FirIdType }, { KindFirParam, 1, 3, FirIdOrder }, { KindFirParam, 1, 3, FirIdWindow },
            { KindFirParam, 1, 3, FirIdFreq1 }, { KindFirParam, 1, 3, FirIdFreq2 },
            { KindFirParam, 1, 3, FirIdAttenuation } } },
        { "FIR graph-only change", [](DeviceState &s) { row(s, 7).fir.dbFloor = -48; },
          { { KindFirParam, 1, 3, FirIdGraphOnly } }, false },
        { "FIR coefficient upload to output 5",
          [](DeviceState &s) {
              // The switch to an external filter goes first as an ordinary parameter; the 257
              // coefficients follow in a command of their own.
              ChannelData &d = row(s, 8);
              d.fir.type = FirExternal;
              d.firCoefCount = 257;
              for (int i = 0; i < 257; ++i)
                  d.firCoefs[i] = std::sin(float(i) * 0.1f) / 3.0f;
          },
          { { KindFirParam, 1, 4, FirIdType }, { KindModuleState, KindFirCoefs, 1, 4 } } },
        { "whole state",
          [](DeviceState &s) {
              // Values grow with the row, from gain 20 and delay 0 in row 0 to gain 53 and delay
              // 1100 in row 11, so rows that were swapped or left out show up.
              for (int r = 0; r < Channel::Count; ++r) {
                  row(s, r).gain = quint8(20 + 3 * r);
                  row(s, r).delay = quint16(100 * r);
              }
              row(s, 1).deqThreshold[3] = 33;
              row(s, 9).fir.window = WindowBlackman;
              s.genFreq = 12345;
          },
          { { KindModuleState, 0 } } },
        { "gains of the outputs",
          [](DeviceState &s) {
              // Gives 14 to 21 for rows 4 to 11, while the whole-state case before it left 32 to
              // 53, so each output really changes.
              for (int r = Channel::FirstOutput; r < Channel::Count; ++r)
                  row(s, r).gain = quint8(10 + r);
          },
          { { KindModuleState, KindGain, 1, 0 } } },
        { "PEQ of the inputs",
          [](DeviceState &s) {
              // Only the four inputs are edited, because the call asks for the PEQ of that side
              // alone; a change to an output would never reach the emulator.
              for (int r = 0; r < Channel::InputCount; ++r)
                  row(s, r).peq.gain[0] = quint16(410 + r);
          },
          { { KindModuleState, KindPeqCurveBand, 0, 1 } } },
        { "DEQ of the inputs",
          [](DeviceState &s) {
              for (int r = 0; r < Channel::InputCount; ++r)
                  row(s, r).deqThreshold[1] = quint8(60 + r);
          },
          { { KindModuleState, KindDeq, 0, 0 } } },
        { "FIR parameters of the outputs",
          [](DeviceState &s) {
              for (int r = Channel::FirstOutput; r < Channel::Count; ++r)
                  row(s, r).fir.attenuation = quint8(30 + r);
          },
          { { KindModuleState, KindFirParam, 1, 0 } } },
        { "link groups formed",
          [](DeviceState &s) {
              // Old links have to go first, or groups from the earlier state would remain beside
              // the new ones.
              clearLinks(s);
              s.linkGroups[0] = { TypeNumCH(0, 0), TypeNumCH(0, 3) };
              row(s, 0).linkByte = row(s, 3).linkByte = 1;
              // Type 1 with numbers 0 and 1 is rows 4 and 5; group index 4 gives them link byte 5.
              s.linkGroups[4] = { TypeNumCH(1, 0), TypeNumCH(1, 1) };
              row(s, 4).linkByte = row(s, 5).linkByte = 5;
          },
          { { KindModuleState, KindLinkGroups } } },
        { "link groups dissolved", clearLinks, { { KindModuleState, KindLinkGroups } } },
        { "device id", [](DeviceState &s) { s.deviceId = 42; }, { { KindDeviceId } } },
        { "preset name", [](DeviceState &s) { s.presetNames[4] = QStringLiteral("Probe ü"); }, { { KindStorePreset, 4 } } },
        { "connection state, level request and identity request", [](DeviceState &) {},
          { { KindConnectionState, 0x7F }, { KindLevels, 1 }, { KindRequest, CmdIdentity } }, false },
    };
    return table;
}

} // namespace

// One emulator and one console last for the whole run, so both the model and the console's queue
// of device messages carry over from one test to the next. A test that causes device messages has
// to collect them.
class tst_EmulatorCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void commandChangesModel_data();
    void commandChangesModel();
    void presetStoreAndRecall();
    void refusedBodyChangesNothing_data();
    void refusedBodyChangesNothing();

private:
    // Returns the sequence byte used, or 0 when no reply came in time; 0 is never a real sequence
    // byte.
    quint8 sendAndWait(const QByteArray &body);

    DeviceEmulator *m_emu = nullptr;
    UdpConsole *m_console = nullptr;
};

void tst_EmulatorCommands::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
    m_emu = new DeviceEmulator;
    // When this fails, m_console stays null, but QTest then runs none of the test functions that
    // use it.
    QVERIFY(m_emu->startUdp(kDevice));
    m_console = new UdpConsole(kDevice);
}

void tst_EmulatorCommands::cleanupTestCase()
{
    // Deleting is harmless for a pointer still null, so this also works after a failed
    // initTestCase().
    delete m_console;
    delete m_emu;
}

quint8 tst_EmulatorCommands::sendAndWait(const QByteArray &body)
{
    const quint8 seq = m_console->send(body);
    if (!m_console->waitForReply(seq))
        return 0;
    return seq;
}

void tst_EmulatorCommands::commandChangesModel_data()
{
    QTest::addColumn<int>("index");
    // Only the index goes into the data table, as an int needs no meta-type registration and a
    // Case with its function would.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void tst_EmulatorCommands::commandChangesModel()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);
    // Taken afresh for each row, so a case is measured against whatever the earlier ones left.
    const DeviceState before = m_emu->model();
    DeviceState expected = before;
    c.edit(expected);
    for (const Call &call : c.calls) {
        const QByteArray body = AllData::buildCommand(call.kind, call.p1, call.p2, call.p3, call.p4, call.p5, expected);
        // Waiting for each reply keeps the commands in step and means the last one is answered
        // before the model is read. On failure the body is printed in hex.
        QVERIFY2(sendAndWait(body) != 0, body.toHex().constData());
    }
    const DeviceState after = m_emu->model();
    QCOMPARE(fullStateDifference(after, expected), QString());
    // Guards against an edit that repeats the present values: for a normal case the model must
    // differ from before, and for one with changes set to false it must not.
    QCOMPARE(fullStateDifference(after, before).isEmpty(), !c.changes);
}

void tst_EmulatorCommands::presetStoreAndRecall()
{
    // Plays the console's own records: the commands below are encoded from this copy, so each edit
    // to it must come before its buildCommand() call.
    DeviceState console = m_emu->model();
    console.presetNames[9] = QStringLiteral("Abend");
    // Kept because the copy's gain is overwritten below, while the recall has to bring this value
    // back.
    const quint8 storedGain = console.channelTable[0].gain;
    QVERIFY(sendAndWait(AllData::buildCommand(KindStorePreset, 9, -1, -1, -1, -1, console)));
    QCOMPARE(m_emu->model().presetNames[9], QStringLiteral("Abend"));

    // Change the live state, then recall: the stored parameters come back,
    // the names and the device id stay.
    console.channelTable[0].gain = quint8(storedGain + 5);
    console.deviceId = 99;
    // Both changes are sent as separate commands, since editing the copy alone does not touch the
    // emulator.
    QVERIFY(sendAndWait(AllData::buildCommand(KindGain, 0, 0, -1, -1, -1, console)));
    QVERIFY(sendAndWait(AllData::buildCommand(KindDeviceId, -1, -1, -1, -1, -1, console)));
    QCOMPARE(m_emu->model().channelTable[0].gain, quint8(storedGain + 5));

    // A store is answered by its reply alone.
    QVERIFY(m_console->waitForDeviceMessage(200).isEmpty());

    // The slot to recall is read from the records and is not one of the call's parameters.
    console.recallPreset = 9;
    QVERIFY(sendAndWait(AllData::buildCommand(KindRecallCommand, 1, -1, -1, -1, -1, console)));
    // After a recall the device tells the console to fetch its state again.
    QCOMPARE(m_console->waitForDeviceMessage(), QByteArray::fromHex("F1007F"));
    DeviceState model = m_emu->model();
    QCOMPARE(model.channelTable[0].gain, storedGain);
    QCOMPARE(model.recallPreset, quint8(9));
    // The id was changed after the store, so 99 here shows that recalling a preset does not bring
    // the older id back.
    QCOMPARE(model.deviceId, quint8(99));
    QCOMPARE(model.presetNames[9], QStringLiteral("Abend"));

    // A slot never stored only becomes the recalled one.
    console.recallPreset = 17;
    QVERIFY(sendAndWait(AllData::buildCommand(KindRecallCommand, 1, -1, -1, -1, -1, console)));
    QCOMPARE(m_console->waitForDeviceMessage(), QByteArray::fromHex("F1007F"));
    const DeviceState later = m_emu->model();
    QCOMPARE(later.recallPreset, quint8(17));
    // The state after the first recall, with only the recalled slot changed, is the whole
    // expectation for the second.
    model.recallPreset = 17;
    QCOMPARE(fullStateDifference(later, model), QString());
}

void tst_EmulatorCommands::refusedBodyChangesNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    // Blanks in the hex text are skipped by fromHex and only group the bytes for reading.
    auto row = [](const char *name, const char *hex) { QTest::newRow(name) << QByteArray::fromHex(hex); };
    row("empty body", "");
    row("unknown command", "770102");
    row("gain of input 5", "01000550");
    // Numbers count from 0, so 08 would be a ninth output where the last valid one is 07.
    row("gain of output 9", "01010850");
    // Ends after type and number, so there is no gain byte to read.
    row("gain without value", "010001");
    row("phase of the generator", "08FD007F");
    row("route to output 9", "2100000108 01");
    // Complete in length, with 1F being index 31; the last PEQ band has index 30.
    row("PEQ band 32", "0407 0000 1F 01900A03E8");
    // The band is valid, but only two of the five value bytes seen in the row above are there.
    row("PEQ band cut short", "0407 0000 02 0190");
    row("DEQ switch without value", "D105 0000 02");
    // DEQ bands have indexes 0 to 4, so 05 is one too many although the value is present.
    row("DEQ ratio of band 6", "D106 0000 05 04");
    row("compressor parameter 8", "0508 0100 10");
    row("gate parameter 0", "0600 0000 10");
    row("FIR type of no channel", "D401 0200 05");
    // Count 1 and one complete coefficient, 1.0 as a float, so the body is well formed and only
    // the channel type rules it out.
    row("coefficients for an input", "F2D4 0001 0001 3F800000");
    row("module state of another sub", "F205 E1");
    // Hex 20 is index 32, one past the last of the 32 slots; the length 03 fits the three name
    // bytes.
    row("preset slot 33", "DA20 03 414243");
    // Announces nine name bytes but brings two, so the length has to be checked against what is
    // left of the body.
    row("preset name longer than the body", "DA01 09 4142");
    row("recall of slot 33", "F30120");
}

void tst_EmulatorCommands::refusedBodyChangesNothing()
{
    QFETCH(QByteArray, body);
    const DeviceState before = m_emu->model();
    // Still answered, as the console waits for the reply.
    const quint8 seq = sendAndWait(body);
    QVERIFY(seq != 0);
    QCOMPARE(fullStateDifference(m_emu->model(), before), QString());
    // Framing the body again with the same sequence byte gives the bytes that were sent, so the
    // log entry can be matched exactly. The hex digits are lower case, as toHex() writes them.
    const QString line = QStringLiteral("recv %1 ignored").arg(QString::fromLatin1(AllData::commandFrame(seq, body).toHex()));
    QVERIFY2(m_emu->log().contains(line), qPrintable(line));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_EmulatorCommands)
#include "tst_emulatorcommands.moc"
