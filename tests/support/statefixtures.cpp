/*
 * Builds random device states, reduces a state to a chosen set of fields and reports where two
 * states differ. A state filled by randomState also holds noise that carried leaves out, so it
 * should be reduced with carried before firstDifference looks at its raw bytes. The field lists of
 * randomState and carried run in parallel, split the same way into input and output rows, and have
 * to be kept in step. The float helpers work on bit patterns, which lets arbitrary coefficients
 * pass through unchanged.
 */
#include "statefixtures.h"

#include <QRandomGenerator>

#include <cstring>

// Copies the representation instead of converting the number, so 0x3F800000 becomes 1.0f. Reading
// the integer through a float pointer would be undefined behaviour; memcpy is not.
float fromBits(quint32 bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

quint32 bitsOf(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

QByteArray littleEndian(float f)
{
    // Shifting the integer takes its lowest byte first whatever the host's byte order: 1.0f is
    // 0x3F800000 and gives 00 00 80 3F.
    const quint32 bits = bitsOf(f);
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(bits >> (8 * i)));
    return out;
}

// Copies field by field into a newly constructed state, so whatever is not named here keeps its
// constructed value. A new field stays out of comparisons of carried states until it is copied
// here.
DeviceState carried(const DeviceState &s)
{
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
        // Input-only and output-only fields are copied just for their own kind of row; values a
        // source holds on the wrong side are dropped.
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
            // Count and coefficients go along only with an external filter. Entries from
            // firCoefCount on are left behind, so the count has to fit the array: a count of 3
            // copies 12 bytes.
            if (d.fir.type == FirExternal) {
                o.firCoefCount = d.firCoefCount;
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

// Rows are compared before the generator values, and the search stops at the first unequal byte,
// whose offset counts from the start of that row's ChannelData. Comparing bytes treats equal NaN
// patterns as equal and tells 0.0f from -0.0f, but it also sees padding.
QString firstDifference(const DeviceState &a, const DeviceState &b)
{
    for (int r = 0; r < Channel::Count; ++r) {
        const auto *pa = reinterpret_cast<const uchar *>(&a.channelTable[r]);
        const auto *pb = reinterpret_cast<const uchar *>(&b.channelTable[r]);
        for (size_t i = 0; i < sizeof(ChannelData); ++i) {
            if (pa[i] != pb[i])
                return QStringLiteral("row %1 byte offset %2").arg(r).arg(i);
        }
    }
    if (a.genLevel != b.genLevel || a.genMute != b.genMute || a.genType != b.genType
        || a.genFreq != b.genFreq || a.genSweepTime != b.genSweepTime
        || std::memcmp(a.genOutputs, b.genOutputs, sizeof a.genOutputs) != 0)
        return QStringLiteral("generator values");
    return QString();
}

// Draws come from rng in a fixed order, so the same seed and arguments give the same values.
// Inserting or moving a draw changes the ones after it.
void randomState(DeviceState &s, QRandomGenerator &rng, int externals, int coefs)
{
    // Fields not drawn below, such as the compressor values of an input row, keep these defaults.
    AllData::initDefaultData(s);
    auto byte = [&] { return quint8(rng.bounded(256)); };
    auto word = [&] { return quint16(rng.bounded(65536)); };
    for (int r = 0; r < Channel::Count; ++r) {
        ChannelData &d = s.channelTable[r];
        d.gain = byte(); d.mute = byte(); d.phase = byte(); d.delay = word(); d.delayBypass = byte();
        d.peqBypass = byte(); d.hpType = byte(); d.lpType = byte(); d.hpFreq = word(); d.lpFreq = word();
        for (int b = 0; b < EqBlock::PeqBands; ++b) {
            d.peq.type[b] = byte(); d.peq.gain[b] = word(); d.peq.q[b] = byte(); d.peq.freq[b] = word();
        }
        if (Channel::isInput(r)) {
            d.gateSwitch = byte(); d.gateLevel = byte(); d.gateAttack = byte(); d.gateHold = byte();
            d.gateRelease = byte();
            for (quint8 &v : d.routeToOutput)
                v = byte();
            d.geqBypass = byte();
            for (int b = 0; b < EqBlock::GeqBands; ++b) {
                d.geq.gain[b] = word(); d.geq.q[b] = byte(); d.geq.freq[b] = word();
            }
            for (int b = 0; b < EqBlock::DeqBands; ++b) {
                d.deq.gain[b] = word(); d.deq.q[b] = byte(); d.deq.freq[b] = word(); d.deq.type[b] = byte();
                d.deq.bypass[b] = quint8(rng.bounded(2));
                d.deqMode[b] = byte(); d.deqThreshold[b] = byte(); d.deqRatio[b] = byte();
                d.deqAttack[b] = byte(); d.deqRelease[b] = byte();
            }
        } else {
            d.compSwitch = byte(); d.compLevel = byte(); d.compRatio = byte(); d.compAttack = byte();
            d.compRelease = byte(); d.compThreshold = byte(); d.compMode = byte();
            // k counts outputs from 0 to match the bits of externals: 5 is binary 101 and makes
            // the outputs with k 0 and 2 external.
            const int k = r - Channel::FirstOutput;
            const bool external = externals < 0 ? rng.bounded(2) == 1 : (externals >> k) & 1;
            d.fir.type = external ? quint8(FirExternal) : quint8(rng.bounded(5));
            d.fir.order = word(); d.fir.window = byte(); d.fir.attenuation = byte();
            d.fir.freq1 = word(); d.fir.freq2 = word();
            // The bound of bounded() is exclusive, so the + 1 lets the full MaxFirCoefs occur. The
            // count is set whatever the filter type is.
            d.firCoefCount = quint16(coefs < 0 ? rng.bounded(ChannelData::MaxFirCoefs + 1) : coefs);
            // The whole array is filled, past the count too, and any bit pattern can occur, NaN
            // included.
            for (float &f : d.firCoefs)
                f = fromBits(rng.generate());
        }
    }
    s.genLevel = byte(); s.genMute = byte(); s.genType = byte(); s.genFreq = word(); s.genSweepTime = byte();
    for (quint8 &v : s.genOutputs)
        v = byte();
}
