/*
 * Checks what a change on a linked channel does to the records of its link group, to the notices
 * for the main window and to the frames for the device. The tests work on the global AllData
 * state, which init() refills before each test row with reproducible random records and two link
 * groups, so a field copied by mistake or left out shows up. A test adjusts the records, gives a
 * core one notice through onMessageHandle() and compares the live rows with expected values,
 * mostly from a snapshot taken just before. Where traffic is checked, a CoreRecorder has to be
 * attached before the notice, since the frames and messages are read back from it.
 */
#include "alldata.h"
#include "codecbytes.h"
#include "controlcore.h"
#include "corerecorder.h"

#include <QRandomGenerator>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace {

using Args = QVector<int>;
// What a member's record should take from the changed channel's.
using CopyFn = void (*)(const ChannelData &src, ChannelData &dst);
// Changes the records before a notice.
using SetupFn = void (*)();

TypeNumCH in(int n) { return TypeNumCH(TypeNumCH::Input, quint8(n)); }
// The number counts from 0 within the outputs, so out(2) is output 3, channel 6 in the record
// table, while in(1) is channel 1. Tests that hold a channel number have to subtract
// Channel::FirstOutput before calling this.
TypeNumCH out(int n) { return TypeNumCH(TypeNumCH::Output, quint8(n)); }

// Builds the frame body a test expects from a short argument list. Arguments left out are passed
// as -1, so { 5, 2, 0, 1 } becomes buildCommand(5, 2, 0, 1, -1, -1).
QByteArray encoded(const Args &a)
{
    const auto p = [&](int i) { return i < a.size() ? a.at(i) : -1; };
    return AllData::buildCommand(p(0), p(1), p(2), p(3), p(4), p(5));
}

// Takes frequency, gain and Q together, because a member gets all three even when only one was
// edited: the "20 DEQ gain" row expects the frequency and Q of band 2 as well. Type and bypass are
// left alone; they have kinds of their own.
void band(const EqBlock &s, EqBlock &d, int b)
{
    d.freq[b] = s.freq[b];
    d.gain[b] = s.gain[b];
    d.q[b] = s.q[b];
}

// The source's band count sets how many bands are taken, and the target's own count is neither
// read nor changed. resetCopiesTheChangedChannelsBandCount() checks the same rule with unequal
// counts.
void bands(const EqBlock &s, EqBlock &d)
{
    for (int b = 0; b < s.count; ++b)
        band(s, d, b);
}

// Every byte of every row random, band counts as the pages keep them, and
// no coefficients written since the device was last asked for its own.
void randomRecords(quint32 seed)
{
    // A generator with a fixed seed gives the same sequence on each run, so a row that fails can
    // be run again with the same records.
    QRandomGenerator rng(seed);
    for (ChannelData &d : AllData::channelTable) {
        auto *bytes = reinterpret_cast<quint32 *>(&d);
        for (size_t i = 0; i < sizeof(ChannelData) / 4; ++i)
            bytes[i] = rng.generate();
        // These fields steer the code under test, so they can't stay random: a random link byte
        // could name a group by chance, and the tests build their groups by linkChannel()
        // afterwards.
        d.linkByte = 0;
        d.peq.count = EqBlock::PeqBands;
        d.geq.count = EqBlock::GeqBands;
        d.deq.count = EqBlock::DeqBands;
        d.firCoefsWritten = false;
        d.firUploadPending = false;
    }
}

// Compares raw bytes, which covers each field without naming it. A comparison of floats would also
// fail on equal rows, since random bits can form a NaN and a NaN is not equal to itself.
bool sameRow(const ChannelData &a, const ChannelData &b)
{
    return std::memcmp(&a, &b, sizeof(ChannelData)) == 0;
}

// The channels given form the only link group, led by the first.
bool onlyGroup(const QList<int> &group)
{
    RecordsLock lock;
    // Link bytes and lists describe the same groups, so both are emptied before linking; a byte
    // left from init() would still name its old key.
    for (ChannelData &d : AllData::channelTable)
        d.linkByte = 0;
    for (auto &g : AllData::linkGroups)
        g.clear();
    // The first pass links the leader to itself, which opens a group of one under its own number;
    // the others then join it. For {4, 6, 11} the calls are (4, 4), (6, 4) and (11, 4). The leader
    // should be the lowest channel, because a lower one joining later would re-key the group.
    // False means a link was refused and the caller's test can't go on.
    for (int ch : group) {
        if (!AllData::linkChannel(ch, group.first()))
            return false;
    }
    return true;
}

} // namespace

// Test table columns hold their values as meta types, so both function pointer types have to be
// declared before addColumn() and QFETCH can use them.
Q_DECLARE_METATYPE(CopyFn)
Q_DECLARE_METATYPE(SetupFn)

class tst_LinkPropagation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void linkedChange_data();
    void linkedChange();
    void noticeFollowsTheCopy();
    void notLinkedByTheRecords_data();
    void notLinkedByTheRecords();
    void groupEntriesWithoutRecords();
    void resetCopiesTheChangedChannelsBandCount();
    void externalFirWriteUploadsToEveryOutput_data();
    void externalFirWriteUploadsToEveryOutput();
    void externalFirChoiceAsksForEveryOutput_data();
    void externalFirChoiceAsksForEveryOutput();
};

void tst_LinkPropagation::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

// Runs before each test function and each data row, so nothing a row writes to the global records
// reaches the next. The records are randomised before linking, because randomRecords() sets the
// link bytes to 0 and would undo the links.
void tst_LinkPropagation::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    // The seed comes from the row's name: rows get different contents, yet each row gets the same
    // contents on the next run.
    randomRecords(quint32(qHash(QString::fromLatin1(QTest::currentDataTag())) + 1));
    // Inputs A, B, C in group 0; outputs 1 and 3 in group 4.
    QVERIFY(AllData::linkChannel(1, 0));
    // Channel 0 already leads a group with channel 1 here, so channel 2 joins it. Input D, channel
    // 3, stays unlinked, which notLinkedByTheRecords() relies on.
    QVERIFY(AllData::linkChannel(2, 0));
    QVERIFY(AllData::linkChannel(6, 4));
}

// Input rows change input B (members A and C), output rows output 3 (member
// output 1). The table lists what each member takes, the notice for the main
// window and the module state sent afterwards.
void tst_LinkPropagation::linkedChange_data()
{
    addNoticeColumns();
    QTest::addColumn<CopyFn>("copy");
    QTest::addColumn<QString>("linkTag");
    QTest::addColumn<Args>("module");

    const TypeNumCH b = in(1);
    const TypeNumCH o3 = out(2);
    const TypeNumCH none;
    const QString noTag;
    // The parameter types turn the captureless lambdas of the rows into CopyFn pointers, the type
    // the "copy" column was declared with. An empty linkTag means that no message for the main
    // window is expected.
    auto row = [](const char *name, const QString &tag, int kind, TypeNumCH ch, int value, TypeNumCH ch2,
                  CopyFn copy, const QString &linkTag, const Args &module) {
        QTest::newRow(name) << tag << kind << ch << value << ch2 << copy << linkTag << module;
    };
    const CopyFn nothing = [](const ChannelData &, ChannelData &) {};

    // The last two numbers of the module state name the channel that was edited, side first: 0, 1
    // is input B, and 1, 2 in the next row is output 3. One frame is expected for the whole group,
    // not one per member.
    row("2 gain", Tag::Gain, 2, b, -1, none, [](const ChannelData &s, ChannelData &d) { d.gain = s.gain; },
        Tag::LinkGain, { 5, 2, 0, 1 });
    row("3 mute", Tag::Gain, 3, o3, -1, none, [](const ChannelData &s, ChannelData &d) { d.mute = s.mute; },
        Tag::LinkGain, { 5, 3, 1, 2 });
    row("52 phase", Tag::Gain, 52, b, -1, none, [](const ChannelData &s, ChannelData &d) { d.phase = s.phase; },
        Tag::LinkGain, { 5, 52, 0, 1 });
    row("49 delay", Tag::Delay, 49, o3, -1, none, [](const ChannelData &s, ChannelData &d) { d.delay = s.delay; },
        Tag::LinkDelay, { 5, 49, 1, 2 });
    row("95 delay bypass", Tag::Delay, 95, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.delayBypass = s.delayBypass; }, Tag::LinkDelay, { 5, 95, 0, 1 });
    // All six parameters are expected although the notice names only one, 3. The on/off switch is
    // left out of the copy, so an edit on one channel does not turn a member's compressor on or
    // off.
    row("46 compressor: parameters 2 to 7, not the switch", Tag::CompGate, 46, o3, 3, none,
        [](const ChannelData &s, ChannelData &d) {
            d.compLevel = s.compLevel; d.compRatio = s.compRatio; d.compAttack = s.compAttack;
            d.compRelease = s.compRelease; d.compThreshold = s.compThreshold; d.compMode = s.compMode;
        }, noTag, { 5, 46, 1, 2 });
    row("48 noise gate: parameters 2 to 5, not the switch", Tag::CompGate, 48, b, 2, none,
        [](const ChannelData &s, ChannelData &d) {
            d.gateLevel = s.gateLevel; d.gateAttack = s.gateAttack; d.gateHold = s.gateHold;
            d.gateRelease = s.gateRelease;
        }, noTag, { 5, 48, 0, 1 });
    row("5 FIR parameters", Tag::Fir, 5, o3, 83, none, [](const ChannelData &s, ChannelData &d) { d.fir = s.fir; },
        noTag, { 5, 83, 1, 2 });
    // For kind 83 the value picks the single field to copy: 84 the type, 85 the order, 87 the
    // first edge. Kind 5 in the row above takes the whole parameter block instead.
    row("83 FIR order", Tag::Fir, 83, o3, 85, none,
        [](const ChannelData &s, ChannelData &d) { d.fir.order = s.fir.order; }, noTag, { 5, 83, 1, 2 });
    row("83 FIR first edge", Tag::Fir, 83, o3, 87, none,
        [](const ChannelData &s, ChannelData &d) { d.fir.freq1 = s.fir.freq1; }, noTag, { 5, 83, 1, 2 });
    row("83 FIR type", Tag::Fir, 83, o3, 84, none,
        [](const ChannelData &s, ChannelData &d) { d.fir.type = s.fir.type; }, noTag, { 5, 83, 1, 2 });
    // The DEQ rows share one module state, number 11, whichever field was edited; likewise the GEQ
    // rows expect 10 and the PEQ and pass filter rows 30.
    row("8 DEQ threshold", Tag::Deq, 8, b, 2, none,
        [](const ChannelData &s, ChannelData &d) { d.deqThreshold[2] = s.deqThreshold[2]; }, noTag, { 5, 11, 0, 1 });
    row("25 DEQ mode", Tag::Deq, 25, b, 4, none,
        [](const ChannelData &s, ChannelData &d) { d.deqMode[4] = s.deqMode[4]; }, noTag, { 5, 11, 0, 1 });
    row("26 DEQ ratio", Tag::Deq, 26, b, 0, none,
        [](const ChannelData &s, ChannelData &d) { d.deqRatio[0] = s.deqRatio[0]; }, noTag, { 5, 11, 0, 1 });
    row("27 DEQ attack", Tag::Deq, 27, b, 1, none,
        [](const ChannelData &s, ChannelData &d) { d.deqAttack[1] = s.deqAttack[1]; }, noTag, { 5, 11, 0, 1 });
    row("28 DEQ release", Tag::Deq, 28, b, 3, none,
        [](const ChannelData &s, ChannelData &d) { d.deqRelease[3] = s.deqRelease[3]; }, noTag, { 5, 11, 0, 1 });
    row("19 DEQ band from the curve", Tag::EqDeq, 19, b, 1, none,
        [](const ChannelData &s, ChannelData &d) { band(s.deq, d.deq, 1); }, noTag, { 5, 11, 0, 1 });
    row("20 DEQ gain", Tag::Deq, 20, b, 2, none,
        [](const ChannelData &s, ChannelData &d) { band(s.deq, d.deq, 2); }, noTag, { 5, 11, 0, 1 });
    row("21 DEQ Q", Tag::Deq, 21, b, 3, none,
        [](const ChannelData &s, ChannelData &d) { band(s.deq, d.deq, 3); }, noTag, { 5, 11, 0, 1 });
    row("22 DEQ frequency", Tag::Deq, 22, b, 4, none,
        [](const ChannelData &s, ChannelData &d) { band(s.deq, d.deq, 4); }, noTag, { 5, 11, 0, 1 });
    row("23 DEQ type", Tag::Deq, 23, b, 2, none,
        [](const ChannelData &s, ChannelData &d) { d.deq.type[2] = s.deq.type[2]; }, noTag, { 5, 11, 0, 1 });
    row("24 DEQ bypass", Tag::Deq, 24, b, 0, none,
        [](const ChannelData &s, ChannelData &d) { d.deq.bypass[0] = s.deq.bypass[0]; }, noTag, { 5, 11, 0, 1 });
    row("12 GEQ band on the chart", Tag::EqGeq, 12, b, 30, none,
        [](const ChannelData &s, ChannelData &d) { band(s.geq, d.geq, 30); }, noTag, { 5, 10, 0, 1 });
    row("13 GEQ band on the page", Tag::Geq, 13, b, 5, none,
        [](const ChannelData &s, ChannelData &d) { band(s.geq, d.geq, 5); }, noTag, { 5, 10, 0, 1 });
    row("17 GEQ pass", Tag::EqGeq, 17, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.geqBypass = s.geqBypass; }, noTag, { 5, 10, 0, 1 });
    row("29 PEQ pass", Tag::EqPeqIn, 29, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.peqBypass = s.peqBypass; }, noTag, { 5, 30, 0, 1 });
    row("30 PEQ band from the curve", Tag::EqPeqAux, 30, o3, 14, none,
        [](const ChannelData &s, ChannelData &d) { band(s.peq, d.peq, 14); }, noTag, { 5, 30, 1, 2 });
    row("31 PEQ gain", Tag::Peq, 31, b, 0, none,
        [](const ChannelData &s, ChannelData &d) { band(s.peq, d.peq, 0); }, noTag, { 5, 30, 0, 1 });
    row("32 PEQ frequency", Tag::Peq, 32, o3, 7, none,
        [](const ChannelData &s, ChannelData &d) { band(s.peq, d.peq, 7); }, noTag, { 5, 30, 1, 2 });
    row("33 PEQ Q", Tag::Peq, 33, b, 8, none,
        [](const ChannelData &s, ChannelData &d) { band(s.peq, d.peq, 8); }, noTag, { 5, 30, 0, 1 });
    row("34 PEQ type", Tag::Peq, 34, o3, 3, none,
        [](const ChannelData &s, ChannelData &d) { d.peq.type[3] = s.peq.type[3]; }, noTag, { 5, 30, 1, 2 });
    row("36 PEQ reset", Tag::EqPeqIn, 36, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { bands(s.peq, d.peq); }, noTag, { 5, 30, 0, 1 });
    row("37 DEQ reset", Tag::EqDeq, 37, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { bands(s.deq, d.deq); }, noTag, { 5, 11, 0, 1 });
    row("38 GEQ reset", Tag::EqGeq, 38, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { bands(s.geq, d.geq); }, noTag, { 5, 10, 0, 1 });
    row("39 high-pass frequency", Tag::EqPeqIn, 39, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.hpFreq = s.hpFreq; }, noTag, { 5, 30, 0, 1 });
    row("40 low-pass frequency", Tag::EqPeqAux, 40, o3, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.lpFreq = s.lpFreq; }, noTag, { 5, 30, 1, 2 });
    row("41 high-pass type", Tag::EqPeqIn, 41, b, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.hpType = s.hpType; }, noTag, { 5, 30, 0, 1 });
    row("42 low-pass type", Tag::EqPeqAux, 42, o3, -1, none,
        [](const ChannelData &s, ChannelData &d) { d.lpType = s.lpType; }, noTag, { 5, 30, 1, 2 });
    // Routing is not shared within a group, so the members stay as they were. The frame still goes
    // out and also carries the second channel: 0, 1 for input B, then 1, 3 for out(3).
    row("7 routing point copies nothing", Tag::Matrix, 7, b, -1, out(3), nothing, noTag, { 5, 7, 0, 1, 1, 3 });
    row("94 routing reset copies nothing", Tag::Matrix, 94, b, -1, out(0), nothing, noTag, { 5, 7, 0, 1, 1, 0 });
    // From here on the value names no valid band or parameter. Nothing may be copied, which also
    // guards against writes outside the arrays, but the module state is still expected.
    row("PEQ band past the array copies nothing", Tag::Peq, 31, b, 31, none, nothing, noTag, { 5, 30, 0, 1 });
    row("negative GEQ band copies nothing", Tag::Geq, 13, b, -1, none, nothing, noTag, { 5, 10, 0, 1 });
    // Index 5 is the first past the five bands; the DEQ mode row above uses the last valid one, 4.
    row("DEQ threshold past the five bands copies nothing", Tag::Deq, 8, b, 5, none, nothing, noTag,
        { 5, 11, 0, 1 });
    row("DEQ band past the block copies nothing", Tag::Deq, 20, b, 31, none, nothing, noTag, { 5, 11, 0, 1 });
    row("unknown FIR parameter copies nothing", Tag::Fir, 83, o3, 70, none, nothing, noTag, { 5, 83, 1, 2 });
}

void tst_LinkPropagation::linkedChange()
{
    const auto [tag, msg] = fetchNotice();
    QFETCH(CopyFn, copy);
    QFETCH(QString, linkTag);
    QFETCH(Args, module);

    // The snapshot has to be taken before the core runs, as it serves both as the source of the
    // copies and as the base of the expected state.
    const DeviceState before = AllData::state;
    const int changed = typeIndexToChannel(msg.ch);
    DeviceState expected = before;
    // Applies the row's copy to each member but the edited channel. For "2 gain" the edited
    // channel is 1 and its members are 0, 1 and 2, so rows 0 and 2 take the gain of row 1; the
    // rest of the state stays as in the snapshot. The loop after the notice then compares all
    // rows, unlinked channels included.
    for (int m : AllData::linkGroupMembers(changed)) {
        if (m != changed)
            copy(before.channelTable[changed], expected.channelTable[m]);
    }

    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    core->onMessageHandle(tag, msg);

    for (int r = 0; r < Channel::Count; ++r)
        QVERIFY2(sameRow(AllData::channelTable[r], expected.channelTable[r]), qPrintable(QString::number(r)));

    // The whole sequence is compared: the message, if the row has one, comes before the frame, and
    // there is exactly one frame. This also makes the frames.at(0) below valid, since a failed
    // comparison leaves the function first.
    QStringList order;
    if (!linkTag.isEmpty()) {
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.at(0).tag, linkTag);
        QCOMPARE(rec.messages.at(0).msg.ch, msg.ch);
        QCOMPARE(rec.messages.at(0).msg.kind, msg.kind);
        order << QStringLiteral("message:") + linkTag;
    }
    order << QStringLiteral("frame");
    QCOMPARE(rec.order, order);
    QVERIFY(rec.frames.at(0).wellFormed);
    QCOMPARE(rec.frames.at(0).body.toHex(), encoded(module).toHex());
}

void tst_LinkPropagation::noticeFollowsTheCopy()
{
    // The gain page redraws on the notice: by then every member holds the value.
    auto core = makeLocalCore();
    // Edited channel and members start with different gains, so a notice sent before the copy
    // would read 0x10 in the slot.
    AllData::channelTable[1].gain = 0x33;
    AllData::channelTable[0].gain = AllData::channelTable[2].gain = 0x10;
    QList<int> seen;
    // The slot reads the records while the notice is being delivered, not after onMessageHandle()
    // has returned. Each delivery adds two values, so the list of two below also proves that the
    // notice came only once.
    connect(core.get(), &ControlCore::sigMessageData, this, [&seen] {
        RecordsLock lock;
        seen << AllData::channelTable[0].gain << AllData::channelTable[2].gain;
    });
    core->onMessageHandle(Tag::Gain, notice(KindGain, in(1)));
    QCOMPARE(seen, (QList<int>{ 0x33, 0x33 }));
}

// A channel counts as linked only when the group its link byte names lists
// it, as in the records and on the pages; otherwise a change goes to that
// channel alone and is copied nowhere.
void tst_LinkPropagation::notLinkedByTheRecords_data()
{
    QTest::addColumn<SetupFn>("setup");
    QTest::addColumn<int>("channel");

    // SetupFn(...) turns the lambda into a plain function pointer; streamed as it is, it would
    // have its own closure type and not match the column.
    QTest::newRow("device records moved the group away from input A") << SetupFn([] {
        for (int ch = 0; ch < Channel::Count; ++ch) {
            AllData::channelTable[ch].linkByte = 0;
            AllData::linkGroups[ch].clear();
        }
        // Group 2 = [A, B], then group 2 = [B, C]: A keeps its byte 3.
        QByteArray records = QByteArray::fromHex("F0F1F2 F9 02 02 0000 0001 F0F1F2 F9 02 02 0001 0002");
        AllData::applyRecords(records);
    }) << 0;
    // A link byte is the group key plus 1, and 0 means unlinked. So 40 names key 39, past the last
    // list 31; 10 in the next row names list 9, which is empty; and 1 names list 0, which holds A,
    // B and C but not channel 3.
    QTest::newRow("link byte past the 32 lists") << SetupFn([] { AllData::channelTable[3].linkByte = 40; }) << 3;
    QTest::newRow("link byte naming an empty list") << SetupFn([] { AllData::channelTable[3].linkByte = 10; }) << 3;
    QTest::newRow("link byte naming another group") << SetupFn([] { AllData::channelTable[3].linkByte = 1; }) << 3;
}

void tst_LinkPropagation::notLinkedByTheRecords()
{
    QFETCH(SetupFn, setup);
    QFETCH(int, channel);
    setup();
    // Confirms that the setup made the channel count as unlinked, so that the checks below test
    // the intended case.
    QCOMPARE(AllData::linkGroupKey(channel), -1);
    const DeviceState before = AllData::state;
    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    core->onMessageHandle(Tag::Gain, notice(KindGain, in(channel)));
    for (int r = 0; r < Channel::Count; ++r)
        QVERIFY2(sameRow(AllData::channelTable[r], before.channelTable[r]), qPrintable(QString::number(r)));
    QVERIFY(rec.messages.isEmpty());
    // An unlinked channel sends its own gain command, { 2, 0, channel }, where a linked one sends
    // the module state that starts with 5.
    QCOMPARE(rec.bodies(), QStringList{ QString::fromLatin1(encoded({ 2, 0, channel }).toHex()) });
}

void tst_LinkPropagation::groupEntriesWithoutRecords()
{
    // Adds entries to group 0 that have no channel record: an input number past the four inputs,
    // the device-wide target, and output index 8 where the last is 7. They must not lead to a
    // write into some other row.
    AllData::linkGroups[0] << TypeNumCH(0, 9) << TypeNumCH(TypeNumCH::DeviceWide, 0) << out(8);
    const DeviceState before = AllData::state;
    auto core = makeLocalCore();
    core->onMessageHandle(Tag::Delay, notice(KindDelay, in(1)));
    for (int r = 0; r < Channel::Count; ++r) {
        // Only A and C may change, and both take B's delay. Row 1 is B itself, so it is compared
        // with its own old value like the unlinked rows.
        const bool member = r == 0 || r == 2;
        QCOMPARE(AllData::channelTable[r].delay, member ? before.channelTable[1].delay : before.channelTable[r].delay);
    }
}

void tst_LinkPropagation::resetCopiesTheChangedChannelsBandCount()
{
    // Member A has fewer bands in use than B: B's count decides, A's stays.
    AllData::channelTable[1].peq.count = 3;
    // With B at 3 and A at 2, bands 0 to 2 are copied, band 2 included although A does not use it.
    // Band 3 keeps A's old gain, and A's count and filter types stay as they were.
    AllData::channelTable[0].peq.count = 2;
    const DeviceState before = AllData::state;
    auto core = makeLocalCore();
    core->onMessageHandle(Tag::EqPeqIn, notice(KindPeqReset, in(1)));
    const ChannelData &a = AllData::channelTable[0];
    const ChannelData &b = before.channelTable[1];
    for (int k = 0; k < 3; ++k)
        QCOMPARE(a.peq.gain[k], b.peq.gain[k]);
    QCOMPARE(a.peq.gain[3], before.channelTable[0].peq.gain[3]);
    QCOMPARE(a.peq.count, 2);
    QCOMPARE(a.peq.type[0], before.channelTable[0].peq.type[0]);
}

void tst_LinkPropagation::externalFirWriteUploadsToEveryOutput_data()
{
    QTest::addColumn<QList<int>>("group");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("known");    // the console holds the set the output runs
    QTest::addColumn<QStringList>("uploads");

    // Two coefficients, 1.0 and -0.5, written on the output; the others hold
    // something else before.
    const QString o1 = QStringLiteral("f2d401000002") + QStringLiteral("3f800000bf000000");
    // The fourth byte is the output's number counted from 0: 00, 02 and 07 for channels 4, 6 and
    // 11.
    const QString o3 = QStringLiteral("f2d401020002") + QStringLiteral("3f800000bf000000");
    const QString o8 = QStringLiteral("f2d401070002") + QStringLiteral("3f800000bf000000");
    // Uploads follow the order of the group, not the output that was written: here channel 6 was
    // written, yet output 1 comes first.
    QTest::newRow("written on the member") << QList<int>{4, 6} << 6 << true << QStringList{o1, o3};
    QTest::newRow("written on the leader") << QList<int>{4, 6} << 4 << true << QStringList{o1, o3};
    QTest::newRow("three outputs") << QList<int>{4, 6, 11} << 11 << true << QStringList{o1, o3, o8};
    // An input in the group is of the other side: it takes nothing.
    QTest::newRow("an input in the group") << QList<int>{0, 6} << 6 << true << QStringList{o3};
    // A set the console does not know is not uploaded; every output that
    // took the mark asks the device for the set it runs.
    QTest::newRow("coefficients unknown") << QList<int>{4, 6} << 6 << false
                                          << QStringList{"ffd40100", "ffd40102"};
}

void tst_LinkPropagation::externalFirWriteUploadsToEveryOutput()
{
    QFETCH(QList<int>, group);
    QFETCH(int, written);
    QFETCH(bool, known);
    QFETCH(QStringList, uploads);

    QVERIFY(onlyGroup(group));
    {
        // The braces end the lock before the snapshot is taken and the core handles the notice.
        RecordsLock lock;
        ChannelData &src = AllData::channelTable[written];
        src.fir.type = FirExternal;
        // A known set has two coefficients and is not stale. An unknown one has a count of 0 and
        // is stale, so firCoefsHeld() has to report false for the outputs afterwards.
        src.firCoefCount = known ? 2 : 0;
        src.firCoefs[0] = 1.0f;
        src.firCoefs[1] = -0.5f;
        // Written by the FIR page: the coefficients are the ones to send.
        // Unknown: the device reported none.
        src.firCoefsStale = !known;
    }
    const DeviceState before = AllData::state;

    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    core->onMessageHandle(Tag::Fir, notice(KindModuleState, out(written - Channel::FirstOutput), KindFirCoefs));

    // Read from the snapshot, so the members are compared with what was written before the notice,
    // not with a row the core may have changed since.
    const ChannelData &src = before.channelTable[written];
    for (int ch : group) {
        const ChannelData &d = AllData::channelTable[ch];
        // A group may mix sides, as {0, 6} does. The input must keep its filter type, and the
        // remaining checks apply to outputs only.
        if (Channel::isInput(ch)) {
            QCOMPARE(d.fir.type, before.channelTable[ch].fir.type);
            continue;
        }
        QCOMPARE(d.fir.type, quint8(FirExternal));
        QCOMPARE(d.firCoefCount, src.firCoefCount);
        QCOMPARE(Codec::firCoefsHeld(d), known);
        // Bit for bit: the random rows hold NaNs.
        QVERIFY(std::memcmp(d.firCoefs, src.firCoefs, sizeof d.firCoefs) == 0);
    }
    // First the block that makes every member external, then the uploads.
    QStringList expected{QString::fromLatin1(encoded({5, 83, 1, written - Channel::FirstOutput}).toHex())};
    expected << uploads;
    QCOMPARE(rec.bodies(), expected);
}

void tst_LinkPropagation::externalFirChoiceAsksForEveryOutput_data()
{
    QTest::addColumn<QList<int>>("group");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("on the member") << QList<int>{4, 6} << 6 << QStringList{"ffd40100", "ffd40102"};
    QTest::newRow("on the leader, three outputs") << QList<int>{4, 6, 11} << 4
                                                  << QStringList{"ffd40100", "ffd40102", "ffd40107"};
}

// "External filter" chosen on a linked output made every member external,
// each on the set the device holds for it: the console asks for each set,
// as for an output that is not linked, and copies nothing.
void tst_LinkPropagation::externalFirChoiceAsksForEveryOutput()
{
    QFETCH(QList<int>, group);
    QFETCH(int, chosen);
    QFETCH(QStringList, requests);

    QVERIFY(onlyGroup(group));
    {
        RecordsLock lock;
        for (int ch : group) {
            // The outputs are external from the start, and the written mark is set so that its
            // clearing by the request can be seen.
            AllData::channelTable[ch].fir.type = FirExternal;
            AllData::channelTable[ch].firCoefsWritten = true;
        }
    }
    const DeviceState before = AllData::state;

    auto core = makeLocalCore();
    CoreRecorder rec(core.get());
    core->onMessageHandle(Tag::Fir, notice(KindExternalFir, out(chosen - Channel::FirstOutput), 212));

    // The requests are the only traffic: no module state comes before them, unlike after a
    // coefficient write.
    QCOMPARE(rec.bodies(), requests);
    QVERIFY(rec.messages.isEmpty());
    for (int ch : group) {
        QVERIFY(!AllData::channelTable[ch].firCoefsWritten);
        // Puts back the one field that was expected to change, so that the comparison of the whole
        // row proves nothing else did. The order matters: the mark has to be checked as cleared
        // first.
        AllData::channelTable[ch].firCoefsWritten = true;
        QVERIFY2(sameRow(AllData::channelTable[ch], before.channelTable[ch]), qPrintable(QString::number(ch)));
    }
}

QTEST_GUILESS_MAIN(tst_LinkPropagation)
#include "tst_linkpropagation.moc"
