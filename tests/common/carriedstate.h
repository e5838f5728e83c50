/*
 * Finds the first place where two device states differ, looking only at what a state image
 * carries. difference() passes both states through carried(), which copies the carried fields into
 * new states, and firstDifference() then compares the channel rows byte by byte. That works only
 * because both copies agree in every byte that was not copied. records() supplies the console's
 * own state for such a comparison.
 */
#pragma once

// Comparing device images field by field, for tests of the codec and of the
// device emulator.

#include "alldata.h"

#include <QString>

#include <cstring>

// The fields a state image carries, every other byte zero, so two images can
// be compared bytewise.
inline DeviceState carried(const DeviceState &s)
{
    // Everything not assigned below keeps its start value, the same in both copies. Assigning a
    // whole ChannelData instead would bring in the fields that are not carried, and its padding
    // bytes.
    DeviceState c;
    for (int r = 0; r < Channel::Count; ++r) {
        const ChannelData &d = s.channelTable[r];
        ChannelData &o = c.channelTable[r];
        o.gain = d.gain;
        o.mute = d.mute;
        o.phase = d.phase;
        o.delay = d.delay;
        o.delayBypass = d.delayBypass;
        o.peqBypass = d.peqBypass;
        o.hpType = d.hpType;
        o.lpType = d.lpType;
        o.hpFreq = d.hpFreq;
        o.lpFreq = d.lpFreq;
        for (int b = 0; b < EqBlock::PeqBands; ++b) {
            o.peq.type[b] = d.peq.type[b];
            o.peq.gain[b] = d.peq.gain[b];
            o.peq.q[b] = d.peq.q[b];
            o.peq.freq[b] = d.peq.freq[b];
        }
        // Gate, routing, GEQ and DEQ are copied for input rows only, compressor and FIR for output
        // rows only. A differing compLevel in an input row is therefore no difference.
        if (Channel::isInput(r)) {
            o.gateSwitch = d.gateSwitch;
            o.gateLevel = d.gateLevel;
            o.gateAttack = d.gateAttack;
            o.gateHold = d.gateHold;
            o.gateRelease = d.gateRelease;
            std::memcpy(o.routeToOutput, d.routeToOutput, sizeof o.routeToOutput);
            o.geqBypass = d.geqBypass;
            for (int b = 0; b < EqBlock::GeqBands; ++b) {
                o.geq.gain[b] = d.geq.gain[b];
                o.geq.q[b] = d.geq.q[b];
                o.geq.freq[b] = d.geq.freq[b];
            }
            for (int b = 0; b < EqBlock::DeqBands; ++b) {
                o.deq.gain[b] = d.deq.gain[b];
                o.deq.q[b] = d.deq.q[b];
                o.deq.freq[b] = d.deq.freq[b];
                o.deq.type[b] = d.deq.type[b];
                o.deq.bypass[b] = d.deq.bypass[b];
                o.deqMode[b] = d.deqMode[b];
                o.deqThreshold[b] = d.deqThreshold[b];
                o.deqRatio[b] = d.deqRatio[b];
                o.deqAttack[b] = d.deqAttack[b];
                o.deqRelease[b] = d.deqRelease[b];
            }
        } else {
            o.compSwitch = d.compSwitch;
            o.compLevel = d.compLevel;
            o.compRatio = d.compRatio;
            o.compAttack = d.compAttack;
            o.compRelease = d.compRelease;
            o.compThreshold = d.compThreshold;
            o.compMode = d.compMode;
            o.fir.type = d.fir.type;
            o.fir.order = d.fir.order;
            o.fir.window = d.fir.window;
            o.fir.freq1 = d.fir.freq1;
            o.fir.freq2 = d.fir.freq2;
            o.fir.attenuation = d.fir.attenuation;
            // Coefficients count only for an external filter. Under any other type, leftovers in
            // firCoefs are ignored.
            if (d.fir.type == FirExternal) {
                o.firCoefCount = d.firCoefCount;
                // firCoefCount counts floats and must not exceed what firCoefs holds, as it alone
                // sets the size of the copy: 257 coefficients are 1028 bytes. Those beyond the
                // count are left out.
                std::memcpy(o.firCoefs, d.firCoefs, sizeof(float) * d.firCoefCount);
            }
        }
    }
    c.genLevel = s.genLevel;
    c.genMute = s.genMute;
    c.genType = s.genType;
    c.genFreq = s.genFreq;
    c.genSweepTime = s.genSweepTime;
    std::memcpy(c.genOutputs, s.genOutputs, sizeof c.genOutputs);
    return c;
}

// Expects two results of carried(); on raw states it could report padding or fields that are not
// carried. The text names the row and the offset within ChannelData, which leads to the field
// through the layout of the struct.
inline QString firstDifference(const DeviceState &a, const DeviceState &b)
{
    for (int r = 0; r < Channel::Count; ++r) {
        const auto *pa = reinterpret_cast<const uchar *>(&a.channelTable[r]);
        const auto *pb = reinterpret_cast<const uchar *>(&b.channelTable[r]);
        for (size_t i = 0; i < sizeof(ChannelData); ++i) {
            if (pa[i] != pb[i])
                return QStringLiteral("row %1 byte offset %2").arg(r).arg(i);
        }
    }
    // Compared value by value, so padding plays no part here. Reached only when all rows are
    // equal: a generator difference stays unmentioned while a channel differs.
    if (a.genLevel != b.genLevel || a.genMute != b.genMute || a.genType != b.genType
        || a.genFreq != b.genFreq || a.genSweepTime != b.genSweepTime
        || std::memcmp(a.genOutputs, b.genOutputs, sizeof a.genOutputs) != 0)
        return QStringLiteral("generator values");
    return QString();
}

// The first difference of two states in what a state image carries, or an
// empty text.
inline QString difference(const DeviceState &a, const DeviceState &b)
{
    return firstDifference(carried(a), carried(b));
}

// A copy of the console's records, taken under the lock.
inline DeviceState records()
{
    // Held until the function returns. The result is copied before the lock is destroyed, so the
    // caller gets one consistent state and can compare it without the lock.
    RecordsLock lock;
    return AllData::state;
}
