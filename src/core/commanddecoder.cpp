#include "commanddecoder.h"

#include "codecbytes.h"

#include <cstring>

using namespace Codec;

namespace {

// Reads the (type, index) pair of a body and gives its row, or null.
ChannelData *channelAt(Reader &r, DeviceState &s)
{
    if (!r.has(2))
        return nullptr;
    const quint8 type = r.byte();
    const int row = recordRow(type, r.byte());
    return row >= 0 ? &s.channelTable[row] : nullptr;
}

// The sub-command and channel that open most bodies (sub t i); null when
// the body is too short or names no channel.
ChannelData *subAndChannel(Reader &r, DeviceState &s, int &sub)
{
    if (!r.has(3))
        return nullptr;
    sub = r.byte();
    return channelAt(r, s);
}

// A band number below `room`.
bool readBandIndex(Reader &r, int room, int &band)
{
    if (!r.has(1))
        return false;
    band = r.byte();
    return band < room;
}

bool setByte(Reader &r, quint8 &field)
{
    if (!r.has(1))
        return false;
    field = r.byte();
    return true;
}

// A 16-bit value, high byte first; frequencies travel so too.
template <typename Field>
bool setWord(Reader &r, Field &field)
{
    if (!r.has(2))
        return false;
    field = r.word();
    return true;
}

bool setBand(Reader &r, EqBlock &block, int band)
{
    if (!r.has(5))
        return false;
    block.gain[band] = r.word();
    block.q[band] = r.byte();
    block.freq[band] = r.word();
    return true;
}

// Gain and mute (01, 02: t i v, the generator for t = FD), phase and delay
// bypass (08, D3: t i v).
bool applyChannelByte(Reader &r, DeviceState &s, quint8 ChannelData::*field, quint8 *generator)
{
    if (!r.has(3))
        return false;
    if (generator && r.data()[0] == TypeNumCH::DeviceWide) {
        r.skip(2);
        return setByte(r, *generator);
    }
    ChannelData *d = channelAt(r, s);
    return d && setByte(r, d->*field);
}

// 21 t i t2 i2 v: input (t, i) to output i2, or the generator to output i2 when t2 is FD.
bool applyRoute(Reader &r, DeviceState &s)
{
    if (!r.has(5))
        return false;
    ChannelData *d = channelAt(r, s);
    const quint8 t2 = r.byte();
    const int output = r.byte();
    if (output >= Channel::OutputCount)
        return false;
    if (t2 == TypeNumCH::DeviceWide)
        return setByte(r, s.genOutputs[output]);
    return d && setByte(r, d->routeToOutput[output]);
}

// 04 sub t i v (subs 1..5), 04 sub t i b ... (subs 6, 7); 04 alone asks nothing.
bool applyPeq(Reader &r, DeviceState &s)
{
    if (!r.has(1))
        return true;
    int sub, band;
    ChannelData *d = subAndChannel(r, s, sub);
    if (!d)
        return false;
    switch (sub) {
    case 1: return setByte(r, d->peqBypass);
    case 2: return setByte(r, d->hpType);
    case 3: return setByte(r, d->lpType);
    case 4: return setWord(r, d->hpFreq);
    case 5: return setWord(r, d->lpFreq);
    case 6: return readBandIndex(r, EqBlock::MaxBands, band) && setByte(r, d->peq.type[band]);
    case 7: return readBandIndex(r, EqBlock::MaxBands, band) && setBand(r, d->peq, band);
    default: return false;
    }
}

// D0 01 t i v, D0 02 t i b and five band bytes.
bool applyGeq(Reader &r, DeviceState &s)
{
    int sub, band;
    ChannelData *d = subAndChannel(r, s, sub);
    if (!d)
        return false;
    if (sub == 1)
        return setByte(r, d->geqBypass);
    return sub == 2 && readBandIndex(r, EqBlock::MaxBands, band) && setBand(r, d->geq, band);
}

// D1 sub t i b and the value of the sub.
bool applyDeq(Reader &r, DeviceState &s)
{
    int sub, band;
    ChannelData *d = subAndChannel(r, s, sub);
    if (!d || !readBandIndex(r, EqBlock::MaxBands, band))
        return false;
    // The mode, threshold and timing arrays hold five bands only.
    const bool perBand = band < EqBlock::DeqBands;
    switch (sub) {
    case 1: return perBand && setByte(r, d->deqMode[band]);
    case 2: return perBand && setByte(r, d->deqThreshold[band]);
    case 3: return setByte(r, d->deq.type[band]);
    case 4: return setBand(r, d->deq, band);
    case 5:
        // The switch travels inverted: 00 bypasses the band.
        if (!r.has(1))
            return false;
        d->deq.bypass[band] = r.byte() == 0 ? 1 : 0;
        return true;
    case 6: return perBand && setByte(r, d->deqRatio[band]);
    case 7: return perBand && setByte(r, d->deqAttack[band]);
    case 8: return perBand && setByte(r, d->deqRelease[band]);
    default: return false;
    }
}

// 05 sub t i v and 06 sub t i v: parameter `sub` of the compressor or gate.
template <size_t N>
bool applyDynamics(Reader &r, DeviceState &s, quint8 ChannelData::*const (&fields)[N])
{
    int sub;
    ChannelData *d = subAndChannel(r, s, sub);
    if (!d || sub < 1 || sub > int(N))
        return false;
    return setByte(r, d->*fields[sub - 1]);
}

// D4 s t i v: FIR parameter s (1 type .. 6 attenuation); D4 t i alone is a
// graph-only change and asks nothing of the device.
bool applyFirParam(const QByteArray &body, Reader &r, DeviceState &s)
{
    if (body.size() == 3)
        return true;
    int sub;
    ChannelData *d = subAndChannel(r, s, sub);
    if (!d)
        return false;
    FirParam &f = d->fir;
    switch (sub + KindFirParam) {
    case FirIdType: return setByte(r, f.type);
    case FirIdOrder: return setWord(r, f.order);
    case FirIdWindow: return setByte(r, f.window);
    case FirIdFreq1: return setWord(r, f.freq1);
    case FirIdFreq2: return setWord(r, f.freq2);
    case FirIdAttenuation: return setByte(r, f.attenuation);
    default: return false;
    }
}

// F2 D4 t i C and C coefficients as 32-bit words, high byte first. More
// than the record holds, or than the body carries, is not stored.
bool applyFirUpload(Reader &r, DeviceState &s)
{
    if (!r.has(4))
        return false;
    const quint8 type = r.byte();
    const int row = recordRow(type, r.byte());
    if (!Channel::isOutput(row))
        return false;
    ChannelData *d = &s.channelTable[row];
    const int declared = r.word();
    const int n = qMin(qMin(declared, r.left() / 4), int(ChannelData::MaxFirCoefs));
    int words[ChannelData::MaxFirCoefs];
    AllData::readInt32BE(QByteArray::fromRawData(reinterpret_cast<const char *>(r.data()), 4 * n), words, n);
    // The words are the floats' bits.
    std::memcpy(d->firCoefs, words, sizeof(float) * size_t(n));
    d->firCoefCount = quint16(n);
    return true;
}

// F2 00 and a state image: a whole-state or module-state push.
bool applyImage(QByteArray image, DeviceState &s)
{
    QByteArray rest = image;
    const QByteArray first = AllData::nextRecord(rest);
    // The link-group push carries every group, empty ones as "g 00", which
    // the record reader leaves alone: start from no links so that groups
    // the console dissolved are gone here too.
    if (!first.isEmpty() && quint8(first.at(0)) == CmdLinkGroup) {
        for (ChannelData &d : s.channelTable)
            d.linkByte = 0;
        for (int g = 0; g < Channel::Count; ++g)
            s.linkGroups[g].clear();
    }
    AllData::applyRecords(image, s);
    return true;
}

bool applyModuleState(const QByteArray &body, Reader &r, DeviceState &s)
{
    if (!r.has(1))
        return false;
    const quint8 sub = r.byte();
    if (sub == 0)
        return applyImage(body.mid(2), s);
    if (sub == CmdFir)
        return applyFirUpload(r, s);
    return false;
}

// DA slot n name.
bool storePresetName(Reader &r, DeviceState &s)
{
    if (!r.has(2))
        return false;
    const int slot = r.byte();
    const int size = r.byte();
    if (slot >= 32 || !r.has(size))
        return false;
    s.presetNames[slot] = QString::fromUtf8(reinterpret_cast<const char *>(r.data()), size);
    s.storePreset = quint8(slot);
    return true;
}

// F3 p slot.
bool recallSlot(Reader &r, DeviceState &s)
{
    if (!r.has(2))
        return false;
    r.skip(1);
    const int slot = r.byte();
    if (slot >= 32)
        return false;
    s.recallPreset = quint8(slot);
    return true;
}

} // namespace

namespace CommandDecoder {

bool apply(const QByteArray &body, DeviceState &s)
{
    Reader r(body);
    if (!r.has(1))
        return false;
    switch (r.byte()) {
    case CmdGain: return applyChannelByte(r, s, &ChannelData::gain, &s.genLevel);
    case CmdMute: return applyChannelByte(r, s, &ChannelData::mute, &s.genMute);
    case CmdPhase: return applyChannelByte(r, s, &ChannelData::phase, nullptr);
    case CmdDelayBypass: return applyChannelByte(r, s, &ChannelData::delayBypass, nullptr);
    case CmdDelay: {
        ChannelData *d = channelAt(r, s);
        return d && setWord(r, d->delay);
    }
    case CmdRoute: return applyRoute(r, s);
    case CmdEq: return applyPeq(r, s);
    case CmdGeq: return applyGeq(r, s);
    case CmdDeq: return applyDeq(r, s);
    case CmdComp: return applyDynamics(r, s, compFields);
    case CmdGate: return applyDynamics(r, s, gateFields);
    case CmdFir: return applyFirParam(body, r, s);
    case CmdModuleState: return applyModuleState(body, r, s);
    case CmdGenerator: {
        if (!r.has(1))
            return false;
        switch (r.byte()) {
        case 1: return setByte(r, s.genType);
        case 2: return setWord(r, s.genFreq);
        case 3: return setByte(r, s.genSweepTime);
        default: return false;
        }
    }
    case CmdStorePreset: return storePresetName(r, s);
    case CmdRecall: return recallSlot(r, s);
    case CmdDeviceId: return setByte(r, s.deviceId);
    // The connection state, the level request, the heartbeat and the
    // requests change no parameter.
    case CmdConnection:
    case CmdLevels:
    case CmdHeartbeat:
    case CmdRequest:
        return true;
    default:
        return false;
    }
}

} // namespace CommandDecoder
