/*
 * Converts floats to and from their bit patterns and fills a DeviceState from the caller's random
 * generator. The same seed and arguments give the same state as long as the order of the draws
 * stays as it is; adding or moving one changes what follows it.
 */
#include "statefixtures.h"

#include <QRandomGenerator>

#include <cstring>

float fromBits(quint32 bits)
{
    float f;
    // memcpy carries the bits over without breaking the aliasing rules. A pattern may be a NaN,
    // which is unequal even to itself, so compare such values by their bits.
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
    const quint32 bits = bitsOf(f);
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(bits >> (8 * i)));
    return out;
}

void randomState(DeviceState &s, QRandomGenerator &rng, int externals, int coefs)
{
    // Gives the fields not drawn below, such as an output's gate, a defined value instead of what
    // the state held before.
    AllData::initDefaultData(s);
    // The bound is exclusive, so a byte covers 0 to 255 and a word 0 to 65535.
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
            const int k = r - Channel::FirstOutput;
            // externals 5 (binary 101) makes outputs 1 and 3 external.
            const bool external = externals < 0 ? rng.bounded(2) == 1 : (externals >> k) & 1;
            d.fir.type = external ? quint8(FirExternal) : quint8(rng.bounded(5));
            d.fir.order = word(); d.fir.window = byte(); d.fir.attenuation = byte();
            d.fir.freq1 = word(); d.fir.freq2 = word();
            // The + 1 lets a random count reach MaxFirCoefs itself. A count passed in is used as
            // given, so the caller keeps it in range.
            d.firCoefCount = quint16(coefs < 0 ? rng.bounded(ChannelData::MaxFirCoefs + 1) : coefs);
            // Fills the whole array, including coefficients beyond the count.
            for (float &f : d.firCoefs)
                f = fromBits(rng.generate());
        }
    }
    s.genLevel = byte(); s.genMute = byte(); s.genType = byte(); s.genFreq = word(); s.genSweepTime = byte();
    for (quint8 &v : s.genOutputs)
        v = byte();
}
