/*
 * Copies chosen parts of one device state into another and leaves the rest of the target as it
 * was. A CarriedParts object says which: each row has bit masks for single values and routes and a
 * count for each kind of equalizer band, and further masks cover the device-wide values. copy()
 * passes the rows to copyRow one by one, then handles the device-wide parts itself. It takes no
 * lock, so the caller must hold a RecordsLock when either side is AllData::state.
 */
#include "carriedparts.h"

#include "alldata.h"
#include "codecbytes.h"

#include <algorithm>

namespace {

// The count is capped at the array length: 12 on an array of eight copies eight. Zero copies
// nothing.
template <typename T, size_t N>
void copyFirst(const T (&from)[N], T (&to)[N], int count)
{
    std::copy_n(from, qMin(count, int(N)), to);
}

// Bands are taken from the front, so a count of 3 means bands 0 to 2. Type and bypass are left to
// the caller, since not every equalizer carries them.
void copyBands(const EqBlock &from, EqBlock &to, int count)
{
    copyFirst(from.gain, to.gain, count);
    copyFirst(from.q, to.q, count);
    copyFirst(from.freq, to.freq, count);
}

// The parts that are one byte of the row.
struct ByteValue
{
    CarriedParts::RowValue part;
    quint8 ChannelData::*field;
};
// copyRow walks this table, so another part that is a single quint8 of the row needs only an entry
// here.
constexpr ByteValue kByteValues[] = {
    { CarriedParts::Gain, &ChannelData::gain },
    { CarriedParts::Mute, &ChannelData::mute },
    { CarriedParts::Phase, &ChannelData::phase },
    { CarriedParts::Param09, &ChannelData::param09 },
    { CarriedParts::DelayBypass, &ChannelData::delayBypass },
    { CarriedParts::GeqSwitch, &ChannelData::geqBypass },
    { CarriedParts::LinkByte, &ChannelData::linkByte },
};

void copyRow(const CarriedParts::Row &parts, const ChannelData &from, ChannelData &to)
{
    const quint32 v = parts.values;
    auto take = [v](quint32 part) { return (v & part) != 0; };
    for (const ByteValue &b : kByteValues) {
        if (take(b.part))
            to.*b.field = from.*b.field;
    }
    if (take(CarriedParts::Delay))
        to.delay = from.delay;
    // The bypass and both cut filters share one bit and are copied together.
    if (take(CarriedParts::PeqFilters)) {
        to.peqBypass = from.peqBypass;
        to.hpType = from.hpType;
        to.lpType = from.lpType;
        to.hpFreq = from.hpFreq;
        to.lpFreq = from.lpFreq;
    }
    if (take(CarriedParts::Comp)) {
        // Goes through the field list in Codec, so a field added there is copied here too.
        for (quint8 ChannelData::*field : Codec::compFields)
            to.*field = from.*field;
    }
    if (take(CarriedParts::Gate)) {
        for (quint8 ChannelData::*field : Codec::gateFields)
            to.*field = from.*field;
    }
    if (take(CarriedParts::FirParams)) {
        // Not the graph's floor: it is the console's own.
        to.fir.type = from.fir.type;
        to.fir.order = from.fir.order;
        to.fir.window = from.fir.window;
        to.fir.freq1 = from.fir.freq1;
        to.fir.freq2 = from.fir.freq2;
        to.fir.attenuation = from.fir.attenuation;
    }
    if (take(CarriedParts::FirCoefs)) {
        // The source's own count decides the length; target coefficients past it keep their old
        // values but lie outside the new firCoefCount. The stale flag goes along because it
        // describes these coefficients.
        copyFirst(from.firCoefs, to.firCoefs, from.firCoefCount);
        to.firCoefCount = from.firCoefCount;
        to.firCoefsStale = from.firCoefsStale;
    }
    for (int k = 0; k < 8; ++k) {
        // Bit k stands for output k: a routes value of 5 copies outputs 0 and 2.
        if (parts.routes & (1u << k))
            to.routeToOutput[k] = from.routeToOutput[k];
    }
    // The band copies need no test of their own, since a count of 0 leaves the target unchanged.
    copyFirst(from.peq.type, to.peq.type, parts.peqBands);
    copyBands(from.peq, to.peq, parts.peqBands);
    // For this equalizer only gain, q and frequency are copied; its switch is the separate
    // GeqSwitch part.
    copyBands(from.geq, to.geq, parts.geqBands);
    const int deq = parts.deqBands;
    copyFirst(from.deqMode, to.deqMode, deq);
    copyFirst(from.deqThreshold, to.deqThreshold, deq);
    copyFirst(from.deq.type, to.deq.type, deq);
    copyBands(from.deq, to.deq, deq);
    copyFirst(from.deq.bypass, to.deq.bypass, deq);
    copyFirst(from.deqRatio, to.deqRatio, deq);
    copyFirst(from.deqAttack, to.deqAttack, deq);
    copyFirst(from.deqRelease, to.deqRelease, deq);
}

} // namespace

void CarriedParts::copy(const DeviceState &from, DeviceState &to) const
{
    // Visits every row; one with no bits set and zero band counts stays as it was.
    for (int row = 0; row < Channel::Count; ++row)
        copyRow(rows[row], from.channelTable[row], to.channelTable[row]);
    if (device & GenLevel)
        to.genLevel = from.genLevel;
    if (device & GenMute)
        to.genMute = from.genMute;
    // One bit covers type, frequency and sweep time, while level and mute have their own.
    if (device & GenSettings) {
        to.genType = from.genType;
        to.genFreq = from.genFreq;
        to.genSweepTime = from.genSweepTime;
    }
    if (device & DeviceId)
        to.deviceId = from.deviceId;
    if (device & RecallPreset)
        to.recallPreset = from.recallPreset;
    for (int k = 0; k < 8; ++k) {
        if (genOutputs & (1u << k))
            to.genOutputs[k] = from.genOutputs[k];
    }
    for (int k = 0; k < 32; ++k) {
        // The unsigned 1u matters here: k reaches 31, the top bit of a 32-bit mask.
        if (presetNames & (1u << k))
            to.presetNames[k] = from.presetNames[k];
        // Replaces the whole member list of group k. The link bytes of the rows are a separate
        // part, so copying one does not bring the other.
        if (linkGroups & (1u << k))
            to.linkGroups[k] = from.linkGroups[k];
    }
}
