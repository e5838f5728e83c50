/*
 * Pins the values a device image holds before and after the defaults are written into it. The
 * image behind AllData is static and shared by the tests, so it is put back to its start values
 * before each one; a test then calls initDefaultData() itself and compares the fields. Inputs and
 * outputs get different blocks, and the last test checks that the defaults can also be written
 * into a separate DeviceState.
 */
#include "alldata.h"

#include <QSignalSpy>
#include <QTest>

class tst_ChannelDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startValues();
    void everyRow();
    void inputEqualisers();
    void outputsHaveFirAndNoInputEq();
    void presetNames_data();
    void presetNames();
    void defaultsIntoAnotherImage();
};

void tst_ChannelDefaults::init()
{
    // Runs before each test function. Without it, startValues() would see what an earlier test
    // left behind, and the zero checks on blocks the defaults skip would prove nothing.
    AllData::resetToStartValues();
}

void tst_ChannelDefaults::startValues()
{
    QCOMPARE(AllData::deviceModel, QByteArray("M612"));
    QCOMPARE(AllData::deviceVariant(), char(0)); // "M612" is neither variant
    QVERIFY(AllData::currentLink().isEmpty());
    QCOMPARE(AllData::genLevel, quint8(0));
    QCOMPARE(AllData::channelTable[5].compThreshold, quint8(0));

    AllData::initDefaultData();
    // The defaults touch only what they list.
    QCOMPARE(AllData::deviceModel, QByteArray("M612"));
    QCOMPARE(AllData::genLevel, quint8(20));
    QCOMPARE(AllData::genMute, quint8(0));
    // These two fields are zero before and after, as the defaults do not give them a value of
    // their own.
    QCOMPARE(AllData::channelTable[0].delay, quint16(0));
    QCOMPARE(AllData::channelTable[0].routeToOutput[0], quint8(0));
}

void tst_ChannelDefaults::everyRow()
{
    AllData::initDefaultData();
    static const int peqFreqs[15] = { 40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000 };
    // Covers inputs and outputs alike: the crossover, compressor threshold and 15-band PEQ
    // defaults do not depend on the kind of channel.
    for (int ch = 0; ch < Channel::Count; ++ch) {
        const ChannelData &d = AllData::channelTable[ch];
        QCOMPARE(d.compThreshold, quint8(68));
        QCOMPARE(d.hpFreq, 20);
        QCOMPARE(d.lpFreq, 20000);
        QCOMPARE(d.peqBypass, quint8(1));
        QCOMPARE(d.peq.count, 15);
        for (int b = 0; b < 15; ++b) {
            QCOMPARE(d.peq.freq[b], peqFreqs[b]);
            QCOMPARE(d.peq.gain[b], quint16(400));
            QCOMPARE(d.peq.q[b], quint8(10));
            QCOMPARE(d.peq.type[b], quint8(FilterType::Peak));
        }
    }
}

void tst_ChannelDefaults::inputEqualisers()
{
    AllData::initDefaultData();
    const ChannelData &a = AllData::channelTable[0];
    QCOMPARE(a.geqBypass, quint8(1));
    QCOMPARE(a.geq.count, 31);
    QCOMPARE(a.geq.freq[0], 20);
    QCOMPARE(a.geq.freq[17], 1000);
    QCOMPARE(a.geq.freq[30], 20000);
    QCOMPARE(a.geq.gain[30], quint16(400));
    QCOMPARE(a.geq.q[30], quint8(10));

    QCOMPARE(a.deq.count, 5);
    const int deqFreqs[5] = { 50, 155, 512, 2000, 7508 };
    for (int b = 0; b < 5; ++b) {
        QCOMPARE(a.deq.freq[b], deqFreqs[b]);
        QCOMPARE(a.deq.q[b], quint8(6));
        QCOMPARE(a.deq.bypass[b], quint8(0));
        // A threshold is stored as an unsigned step count, not in dB.
        QCOMPARE(a.deqThreshold[b], quint8(100)); // -35 dB
        QCOMPARE(a.deqMode[b], quint8(FilterType::CutAbove));
        QCOMPARE(a.deqRatio[b], quint8(1));
        QCOMPARE(a.deqAttack[b], quint8(1));
        QCOMPARE(a.deqRelease[b], quint8(1));
    }
    // Inputs keep an all-zero FIR block.
    QCOMPARE(a.fir.order, quint16(0));
    QCOMPARE(a.fir.dbFloor, qint8(0));
}

void tst_ChannelDefaults::outputsHaveFirAndNoInputEq()
{
    AllData::initDefaultData();
    for (int ch = Channel::FirstOutput; ch < Channel::Count; ++ch) {
        const ChannelData &d = AllData::channelTable[ch];
        // init() has zeroed the image, so a count of 0 and a first frequency of 0 mean that the
        // defaults left the input equalisers of an output row untouched.
        QCOMPARE(d.geq.count, 0);
        QCOMPARE(d.deq.count, 0);
        QCOMPARE(d.geq.freq[0], 0);
        QCOMPARE(d.fir.freq1, 20);
        QCOMPARE(d.fir.freq2, 20000);
        QCOMPARE(d.fir.type, quint8(FirBypass));
        QCOMPARE(d.fir.window, quint8(WindowRectangular));
        // The floor is a signed byte, unlike the other FIR fields checked here; -96 would not fit
        // an unsigned one.
        QCOMPARE(d.fir.dbFloor, qint8(-96));
        QCOMPARE(d.fir.attenuation, quint8(21));
        QCOMPARE(d.fir.order, quint16(256));
    }
}

void tst_ChannelDefaults::presetNames_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "UserPreset 01";
    QTest::newRow("nine") << 9 << "UserPreset 09";
    QTest::newRow("ten") << 10 << "UserPreset 10";
    QTest::newRow("last") << 32 << "UserPreset 32";
}

void tst_ChannelDefaults::presetNames()
{
    QFETCH(int, slot);
    QFETCH(QString, name);
    AllData::initDefaultData();
    // Slots count from 1 in the names but from 0 in the array: slot 32 is presetNames[31] and
    // reads "UserPreset 32".
    QCOMPARE(AllData::presetNames[slot - 1], name);
}

void tst_ChannelDefaults::defaultsIntoAnotherImage()
{
    // A scratch image gets the defaults; the console's own stays as it was.
    DeviceState scratch;
    AllData::initDefaultData(scratch);
    QCOMPARE(scratch.genLevel, quint8(20));
    QCOMPARE(scratch.channelTable[0].geq.count, 31);
    // Had the defaults gone to the console's image instead, this would be 20 and the band count
    // below 31.
    QCOMPARE(AllData::genLevel, quint8(0));
    QCOMPARE(AllData::channelTable[0].geq.count, 0);

    // The named values are the console's image.
    AllData::genLevel = 33;
    // Writing through the short name and reading through state shows that both refer to the same
    // storage, not to a copy.
    QCOMPARE(AllData::state.genLevel, quint8(33));
    AllData::channelTable[3].gain = 80;
    QCOMPARE(AllData::state.channelTable[3].gain, quint8(80));
}

QTEST_GUILESS_MAIN(tst_ChannelDefaults)
#include "tst_channeldefaults.moc"
