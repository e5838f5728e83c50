// What the device emulator answers and what it sends by itself, read back
// with the console's codec.

#include "carriedstate.h"
#include "consoleclient.h"
#include "deviceemulator.h"
#include "loopback.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

// QTest::addColumn and QFETCH need the enum known to Qt's meta-type system. The macro specialises
// a template, so it has to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(DeviceEmulator::AnswerMode)

namespace {

const QHostAddress kDevice(Loopback::EmulatorAnswers);

// fromHex skips the blanks, so "FFD4 01 02" gives the four bytes FF D4 01 02.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

void addAnswerModes()
{
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::newRow("in reply") << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("in device frame") << DeviceEmulator::AnswerMode::InDeviceFrame;
}

} // namespace

// One emulator serves all the tests except the last, which adds two of its own, while each test
// opens a new UdpConsole with empty queues and counters. Edits to the emulator's model stay in
// place for the tests that follow, so expectations are taken from model() after a test's own edits
// and not from fixed start values.
class tst_EmulatorAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void identity_data();
    void identity();
    void fullStateEqualsModel_data();
    void fullStateEqualsModel();
    void firCoefficients_data();
    void firCoefficients();
    void statusMessages();
    void eqRecordsOfOneChannel_data();
    void eqRecordsOfOneChannel();
    void deviceRecords();
    void levelReports();
    void nothingBeforeTheConsoleSpeaks();

private:
    // Borrowed from m_owner, which deletes the emulator when the test object goes.
    DeviceEmulator *m_emu = nullptr;
    QScopedPointer<DeviceEmulator> m_owner;
};

// If the address cannot be bound, the failed check here makes QTest skip all the test functions.
void tst_EmulatorAnswers::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
    m_owner.reset(new DeviceEmulator);
    m_emu = m_owner.data();
    QVERIFY(m_emu->startUdp(kDevice));
}

// QTest runs this before each data row. It puts back the mode, the variant and the report
// interval, but not the model.
void tst_EmulatorAnswers::init()
{
    m_emu->setAnswerMode(DeviceEmulator::AnswerMode::InReply);
    m_emu->setVariant('H');
    m_emu->setLevelInterval(0);
}

void tst_EmulatorAnswers::identity_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::newRow("H in reply") << 'H' << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("F in reply") << 'F' << DeviceEmulator::AnswerMode::InReply;
    QTest::newRow("H in device frame") << 'H' << DeviceEmulator::AnswerMode::InDeviceFrame;
    QTest::newRow("F in device frame") << 'F' << DeviceEmulator::AnswerMode::InDeviceFrame;
}

void tst_EmulatorAnswers::identity()
{
    QFETCH(char, variant);
    QFETCH(DeviceEmulator::AnswerMode, mode);
    m_emu->setVariant(variant);
    m_emu->setAnswerMode(mode);
    UdpConsole console(kDevice);
    // The emulator counts acknowledgements over its whole life, so only the growth within this row
    // can be checked.
    const int acksBefore = m_emu->acknowledgements();

    QByteArray payload;
    const quint8 seq = console.send(hex("FFF7"));
    QVERIFY(console.waitForReply(seq, &payload));
    // Adding a char appends one byte: for 'H' the expected body is F7 D4 48.
    const QByteArray expected = hex("F7D4") + variant;
    if (mode == DeviceEmulator::AnswerMode::InReply) {
        QCOMPARE(payload, expected);
        QVERIFY(console.deviceMessages().isEmpty());
    } else {
        // A bare reply, then the device's own frame, which the console acknowledges.
        QVERIFY(payload.isEmpty());
        QCOMPARE(console.waitForDeviceMessage(), expected);
        QCOMPARE(console.acknowledgementsSent(), 1);
        // The console sends its acknowledgement while it takes in the message, and the emulator
        // may count it a little later, so the number is polled instead of read once.
        QTRY_COMPARE_WITH_TIMEOUT(m_emu->acknowledgements(), acksBefore + 1, 2000);
    }
}

void tst_EmulatorAnswers::fullStateEqualsModel_data()
{
    QTest::addColumn<DeviceEmulator::AnswerMode>("mode");
    QTest::addColumn<bool>("edited");
    QTest::newRow("start state, in reply") << DeviceEmulator::AnswerMode::InReply << false;
    QTest::newRow("start state, in device frame") << DeviceEmulator::AnswerMode::InDeviceFrame << false;
    // The edited row has to stay last, since its changes remain in the model and the two rows
    // before it are meant to see the start state.
    QTest::newRow("edited model, in reply") << DeviceEmulator::AnswerMode::InReply << true;
}

void tst_EmulatorAnswers::fullStateEqualsModel()
{
    QFETCH(DeviceEmulator::AnswerMode, mode);
    QFETCH(bool, edited);
    m_emu->setAnswerMode(mode);
    if (edited) {
        // Values at the edges of their bytes, UTF-8 names, two groups, and
        // external filters on outputs 1 and 8 of different lengths.
        m_emu->editModel([](DeviceState &s) {
            s.channelTable[3].gain = 0xFF;
            s.channelTable[11].delay = 0xFFFF;
            s.channelTable[0].geq.freq[30] = 20000;
            s.presetNames[0] = QStringLiteral("Bühne – 舞台");
            s.presetNames[31] = QString();
            s.deviceId = 0;
            s.recallPreset = 31;
            // Link bytes and link groups describe the same thing twice and are changed together:
            // rows 1 and 2 lose their byte as group 1 is emptied.
            for (int r : { 1, 2 })
                s.channelTable[r].linkByte = 0;
            s.linkGroups[1].clear();
            // A member of type 1 and number n sits in row 4 + n, so numbers 0, 3 and 7 are rows 4,
            // 7 and 11. Their link byte is the group's index plus one, here 4 + 1 = 5.
            s.linkGroups[4] = { TypeNumCH(1, 0), TypeNumCH(1, 3), TypeNumCH(1, 7) };
            for (int r : { 4, 7, 11 })
                s.channelTable[r].linkByte = 5;
            s.linkGroups[0] = { TypeNumCH(0, 0), TypeNumCH(0, 3) };
            s.channelTable[0].linkByte = s.channelTable[3].linkByte = 1;
            for (int r : { 4, 11 }) {
                ChannelData &d = s.channelTable[r];
                d.fir.type = FirExternal;
                d.firCoefCount = r == 4 ? 513 : 257;
                // Gives each coefficient its own value, from -0.25 at index 0 up to about 0.262 at
                // index 512, so a shifted or shortened list shows in the comparison.
                for (int i = 0; i < d.firCoefCount; ++i)
                    d.firCoefs[i] = float(i) / 1000.0f - 0.25f;
            }
        });
    }
    // Copied after the edits, so it holds exactly what the answer has to carry.
    const DeviceState model = m_emu->model();

    UdpConsole console(kDevice);
    QByteArray state = console.request(hex("FFF200"), 3000);
    QVERIFY(state.startsWith(hex("F200")));
    QVERIFY2(state.size() <= AllData::MaxFrameLength - 1, qPrintable(QString::number(state.size())));

    DeviceState scratch;
    // Both head bytes, F2 and 00, go, because applyRecords() expects the data to begin with the
    // first record.
    state.remove(0, 2);
    AllData::applyRecords(state, scratch);
    QCOMPARE(fullStateDifference(scratch, model), QString());

    // Not a trivial match: the image differs from the console's defaults.
    DeviceState defaults;
    AllData::initDefaultData(defaults);
    QVERIFY(!fullStateDifference(scratch, defaults).isEmpty());
}

void tst_EmulatorAnswers::firCoefficients_data()
{
    addAnswerModes();
}

void tst_EmulatorAnswers::firCoefficients()
{
    QFETCH(DeviceEmulator::AnswerMode, mode);
    m_emu->setAnswerMode(mode);
    // Output 3 gets 300 coefficients and output 6 none, which covers a filled and an empty answer.
    m_emu->editModel([](DeviceState &s) {
        ChannelData &d = s.channelTable[Channel::FirstOutput + 2];
        d.firCoefCount = 300;
        for (int i = 0; i < 300; ++i)
            d.firCoefs[i] = 1.0f / float(i + 1);
        s.channelTable[Channel::FirstOutput + 5].firCoefCount = 0;
    });
    const DeviceState model = m_emu->model();
    // Refers into the local copy above, so that copy must live as long as the comparison needs it.
    const ChannelData &out3 = model.channelTable[Channel::FirstOutput + 2];
    UdpConsole console(kDevice);

    // F2 D4 t i, the count, then the coefficients' bits high byte first.
    QByteArray answer = console.request(hex("FFD4 01 02"));
    QVERIFY(answer.startsWith(hex("F2D4 01 02 012C")));
    // Six bytes of head, with 01 2C being 300, and four bytes for each coefficient make 1206.
    QCOMPARE(answer.size(), 6 + 4 * 300);
    int words[300];
    QCOMPARE(AllData::readInt32BE(answer.mid(6), words, 300), 300);
    // Compares the raw bits, so a coefficient that was rounded or converted on the way fails even
    // if it is nearly equal.
    QCOMPARE(std::memcmp(words, out3.firCoefs, sizeof words), 0);

    // With no coefficients the answer is still sent, and it ends after the count.
    QCOMPARE(console.request(hex("FFD4 01 05")), hex("F2D4 01 05 0000"));

    // An input has no filter to send: a bare reply and nothing after it.
    QByteArray payload;
    QVERIFY(console.waitForReply(console.send(hex("FFD4 00 01")), &payload));
    QVERIFY(payload.isEmpty());
    // Nothing arriving can only be shown by waiting, so this costs the full 200 ms when the test
    // passes.
    QVERIFY(console.waitForDeviceMessage(200).isEmpty());
}

void tst_EmulatorAnswers::statusMessages()
{
    UdpConsole console(kDevice);
    // The emulator refuses to send by itself until a console has spoken, so a first exchange has
    // to come before sendStatus().
    QVERIFY(console.waitForReply(console.send(hex("FA"))));
    QVERIFY(m_emu->sendStatus(0x7E));
    QVERIFY(m_emu->sendStatus(0x7F));
    // Both messages are sent before either is read; the queue hands out the oldest first, so this
    // also checks their order.
    QCOMPARE(console.waitForDeviceMessage(), hex("F1007E"));
    QCOMPARE(console.waitForDeviceMessage(), hex("F1007F"));
}

void tst_EmulatorAnswers::eqRecordsOfOneChannel_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("input C") << 2;
    // Outputs begin at row 4, so output 6 is row 4 + 5 = 9.
    QTest::newRow("output 6") << 9;
}

void tst_EmulatorAnswers::eqRecordsOfOneChannel()
{
    QFETCH(int, row);
    // Touches one value in each of the PEQ, low-pass, GEQ and DEQ parts, so each part has to
    // appear in the records.
    m_emu->editModel([row](DeviceState &s) {
        ChannelData &d = s.channelTable[row];
        d.peq.gain[14] = 521;
        d.lpType = FilterType::Linkwitz48;
        d.geq.gain[0] = 250;
        d.deq.freq[4] = 9000;
    });
    const DeviceState model = m_emu->model();
    UdpConsole console(kDevice);
    QVERIFY(console.waitForReply(console.send(hex("FA"))));
    QVERIFY(m_emu->sendEqRecords(row));
    QByteArray message = console.waitForDeviceMessage();
    QVERIFY(message.startsWith(hex("F204")));

    // The console reads the channel from bytes 6 and 7 of the message.
    const TypeNumCH ch = channelToTypeNum(row);
    QCOMPARE(quint8(message.at(6)), ch.type);
    QCOMPARE(quint8(message.at(7)), ch.num);

    // Applied to a copy of the model whose EQ of this row was wiped, the
    // records give that EQ back and touch nothing else.
    DeviceState scratch = model;
    ChannelData &d = scratch.channelTable[row];
    d.peqBypass = d.hpType = d.lpType = d.geqBypass = 0;
    d.hpFreq = d.lpFreq = 0;
    for (EqBlock *block : { &d.peq, &d.geq, &d.deq }) {
        // The band count is kept across the wipe, so that only the bands' settings become zero.
        const qint32 count = block->count;
        std::memset(static_cast<void *>(block), 0, sizeof *block);
        block->count = count;
    }
    // These DEQ settings lie in the channel itself, outside its EqBlock, so the loop above does
    // not reach them.
    for (quint8 *perBand : { d.deqMode, d.deqThreshold, d.deqRatio, d.deqAttack, d.deqRelease })
        std::memset(perBand, 0, EqBlock::DeqBands);
    // Makes sure the wipe really changed something; otherwise the final comparison would pass
    // without any records.
    QVERIFY(!fullStateDifference(scratch, model).isEmpty());
    // Only F2 is removed here: the 04 after it belongs to the records, unlike the 00 in the full
    // state's head.
    message.remove(0, 1);
    AllData::applyRecords(message, scratch);
    QCOMPARE(fullStateDifference(scratch, model), QString());
}

void tst_EmulatorAnswers::deviceRecords()
{
    UdpConsole console(kDevice);
    QVERIFY(console.waitForReply(console.send(hex("FA"))));
    const QByteArray records = hex("F0F1F2 DC 09 F0F1F2 01 00 00 03 0A0B0C0D");
    QVERIFY(m_emu->sendDeviceRecords(records));
    // The emulator puts F2 FB in front and passes the record bytes on unchanged.
    QCOMPARE(console.waitForDeviceMessage(), hex("F2FB") + records);
}

void tst_EmulatorAnswers::levelReports()
{
    m_emu->editModel([](DeviceState &s) { s.channelTable[6].mute = 127; });
    UdpConsole console(kDevice);
    QVERIFY(console.waitForReply(console.send(hex("FA"))));

    QVERIFY(m_emu->sendLevelReport());
    const QByteArray report = console.waitForDeviceMessage();
    // F2 F5, twelve levels, twenty live DEQ gain words.
    QCOMPARE(report.size(), 2 + 12 + 40);
    QVERIFY(report.startsWith(hex("F2F5")));
    const DeviceState model = m_emu->model();
    // Row 6 passes both this loop and the check below only if the model's own level of a muted row
    // is 0 as well.
    for (int r = 0; r < Channel::Count; ++r)
        QCOMPARE(quint8(report.at(2 + r)), quint8(model.channelTable[r].level));
    QCOMPARE(quint8(report.at(2 + 6)), quint8(0));     // muted
    for (int i = 0; i < 20; ++i) {
        // Words start at byte 14, after the head and twelve levels, high byte first. For i = 7 the
        // bytes are 28 and 29, and the value belongs to row 1, band 2.
        const quint16 word = quint16((quint8(report.at(14 + 2 * i)) << 8) | quint8(report.at(15 + 2 * i)));
        QCOMPARE(word, model.channelTable[i / 5].deqLiveGain[i % 5]);
    }

    // At a rate: reports keep coming until the rate is 0.
    m_emu->setLevelInterval(20);
    for (int i = 0; i < 3; ++i)
        QVERIFY(console.waitForDeviceMessage().startsWith(hex("F2F5")));
    m_emu->setLevelInterval(0);
    // The first drain collects reports already on their way, so the count taken after it may no
    // longer grow.
    console.drain(100);
    const int before = console.deviceMessages().size();
    console.drain(150);
    QCOMPARE(console.deviceMessages().size(), before);
    // One requested report and at least three timed ones were acknowledged; more may have come in
    // before the interval was cleared.
    QVERIFY(console.acknowledgementsSent() >= 4);
}

void tst_EmulatorAnswers::nothingBeforeTheConsoleSpeaks()
{
    DeviceEmulator fresh;
    // Port 0 lets the system choose a free one, so this emulator can share the address with the
    // one already running.
    QVERIFY(fresh.startUdp(kDevice, 0));
    QVERIFY(!fresh.sendStatus(0x7F));
    QVERIFY(!fresh.sendLevelReport());
    // A second device on an address and port in use is refused.
    DeviceEmulator twin;
    // Relies on the shared emulator still holding the default port on this address.
    QVERIFY(!twin.startUdp(kDevice));
}

QTEST_GUILESS_MAIN(tst_EmulatorAnswers)
#include "tst_emulatoranswers.moc"
