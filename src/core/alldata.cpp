/*
 * Defines the console's shared device image and sets its starting contents. The storage is the one
 * object AllData::state; channelTable, genLevel and the like are references into it, so a write
 * through one name shows through the other. The AllData functions here work under a RecordsLock,
 * which nests, so one may call another while holding it. resetToStartValues puts the image and the
 * session values back to their start, whereas initDefaultData fills a given state with usable
 * defaults.
 */
#include "alldata.h"

#include <cstring>

QRecursiveMutex AllData::recordsMutex;

int &RecordsLock::depth()
{
    // The depth is 1 in resetToStartValues called without the lock, 2 inside clearDeviceLink, then
    // 1 again.
    thread_local int held = 0;
    return held;
}

DeviceState::DeviceState()
{
    // Works only while ChannelData holds plain values; a member such as a QString would be
    // corrupted. The other members of DeviceState initialize themselves.
    std::memset(static_cast<void *>(channelTable), 0, sizeof channelTable);
}

DeviceState AllData::state;
ChannelData (&AllData::channelTable)[Channel::Count] = AllData::state.channelTable;
QList<TypeNumCH> (&AllData::linkGroups)[32] = AllData::state.linkGroups;

QByteArray AllData::deviceModel = QByteArrayLiteral("M612");
QString AllData::deviceIp;
SendType AllData::deviceLink;
bool AllData::sessionOpen = false;
int AllData::language = 0;
QString AllData::appTitle;
QString AllData::appVersion;
QString (&AllData::presetNames)[32] = AllData::state.presetNames;
quint8 &AllData::recallPreset = AllData::state.recallPreset;
quint8 &AllData::storePreset = AllData::state.storePreset;
quint8 &AllData::deviceId = AllData::state.deviceId;
quint8 &AllData::genType = AllData::state.genType;
quint8 &AllData::genMute = AllData::state.genMute;
quint8 &AllData::genLevel = AllData::state.genLevel;
quint8 &AllData::genSweepTime = AllData::state.genSweepTime;
quint16 &AllData::genFreq = AllData::state.genFreq;
quint8 (&AllData::genOutputs)[8] = AllData::state.genOutputs;
std::atomic<quint8> AllData::frameSeq{0};

namespace {

const qint32 kGeqFreqs[EqBlock::GeqBands] = {
    20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000,
};

const qint32 kDeqFreqs[EqBlock::DeqBands] = { 50, 155, 512, 2000, 7508 };

// The freqs table must hold at least count entries, and so must the arrays of the block. The
// block's bypass flags are not touched.
void setBands(EqBlock &block, const qint32 *freqs, int count, quint8 q)
{
    block.count = count;
    for (int b = 0; b < count; ++b) {
        block.gain[b] = 400;
        block.q[b] = q;
        block.type[b] = FilterType::Peak;
        block.freq[b] = freqs[b];
    }
}

} // namespace

SendType AllData::currentLink()
{
    // The returned copy is made before the lock is released, so the caller can use it without one.
    RecordsLock lock;
    return deviceLink;
}

bool AllData::connected()
{
    RecordsLock lock;
    return !deviceLink.addr.isEmpty();
}

void AllData::clearDeviceLink()
{
    RecordsLock lock;
    deviceLink = SendType();
}

char AllData::deviceVariant()
{
    RecordsLock lock;
    // The start model "M612" has four bytes and so gives 0, which makes inputCount and outputCount
    // fall back to the Channel constants.
    if (deviceModel.size() != 2)
        return 0;
    const char v = deviceModel.at(1);
    return (v == 'H' || v == 'F') ? v : 0;
}

int AllData::inputCount()
{
    return deviceVariant() == 'F' ? 3 : Channel::InputCount;
}

int AllData::outputCount()
{
    return deviceVariant() == 'F' ? 6 : Channel::OutputCount;
}

void AllData::resetToStartValues()
{
    RecordsLock lock;
    // Assigns into the existing object, so the references bound to its members stay valid.
    state = DeviceState();
    deviceModel = QByteArrayLiteral("M612");
    deviceIp.clear();
    clearDeviceLink();
    sessionOpen = false;
    language = 0;
    appTitle.clear();
    appVersion.clear();
    frameSeq = 0;
    // A copy still kept from before could otherwise be reapplied over the fresh records.
    forgetUnsentCopies();
}

// Does not clear target first: values not assigned here, such as the link groups and genType, keep
// what they held.
void AllData::initDefaultData(DeviceState &target)
{
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch) {
        ChannelData &d = target.channelTable[ch];
        d.gain = d.mute = d.phase = 0;
        d.compLevel = d.compRatio = d.compAttack = d.compRelease = d.compSwitch = d.compMode = 0;
        d.compThreshold = 68;
        d.linkByte = 0;
        d.hpFreq = 20;
        d.lpFreq = 20000;
        d.hpType = d.lpType = FilterType::CutBypass;
        d.peqBypass = 1;
        setBands(d.peq, EqBlock::PeqStartFreqs, EqBlock::PeqBands, 10);

        // Only inputs get the graphic and dynamic equalizer defaults, only outputs the FIR ones;
        // the other side's fields are left alone.
        if (Channel::isInput(ch)) {
            d.geqBypass = 1;
            setBands(d.geq, kGeqFreqs, EqBlock::GeqBands, 10);
            setBands(d.deq, kDeqFreqs, EqBlock::DeqBands, 6);
            for (int b = 0; b < EqBlock::DeqBands; ++b) {
                d.deq.bypass[b] = 0;
                d.deqThreshold[b] = 100;
                d.deqMode[b] = FilterType::CutAbove;
                d.deqRatio[b] = 1;
                d.deqAttack[b] = 1;
                d.deqRelease[b] = 1;
            }
        } else {
            d.fir.freq1 = 20;
            d.fir.freq2 = 20000;
            d.fir.type = FirBypass;
            d.fir.window = WindowRectangular;
            d.fir.dbFloor = -96;
            d.fir.attenuation = 21;
            d.fir.order = 256;
        }
    }

    for (int n = 1; n <= 32; ++n) {
        // Pads to two digits: n = 7 puts "UserPreset 07" at index 6, n = 12 puts "UserPreset 12"
        // at index 11.
        target.presetNames[n - 1] = (n < 10 ? QStringLiteral("UserPreset 0%1") : QStringLiteral("UserPreset %1")).arg(n);
    }
    target.genLevel = 20;
    target.deviceId = 0;
}
