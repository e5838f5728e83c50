#include "devicecommands.h"

#include "codecbytes.h"

#include <QtMath>

#include <algorithm>
#include <cstring>

using namespace Codec;

namespace DeviceCommands {

namespace {

constexpr int kLinkGroupsSent = Channel::Count;   // groups are keyed by their lowest channel

// The record a command body or answer carries as it is: marker, then body.
QByteArray asRecord(const QByteArray &body)
{
    return recordMarker() + body;
}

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
        for (int g = 0; g < kLinkGroupsSent; ++g)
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

// DA slot n name: the name, and the live parameters into the slot.
bool storePreset(Reader &r, DeviceCommands::Memory &m)
{
    if (!r.has(2))
        return false;
    const int slot = r.byte();
    const int size = r.byte();
    if (slot >= 32 || !r.has(size))
        return false;
    m.live.presetNames[slot] = QString::fromUtf8(reinterpret_cast<const char *>(r.data()), size);
    m.live.storePreset = quint8(slot);
    m.presets.insert(slot, m.live);
    return true;
}

// F3 p slot: the slot's parameters become the live ones; names, id and the
// other slots stay.
bool recallPreset(Reader &r, DeviceCommands::Memory &m)
{
    if (!r.has(2))
        return false;
    r.skip(1);
    const int slot = r.byte();
    if (slot >= 32)
        return false;
    DeviceState &live = m.live;
    live.recallPreset = quint8(slot);
    const auto stored = m.presets.constFind(slot);
    if (stored == m.presets.constEnd())
        return true;
    const DeviceState &p = *stored;
    std::copy(std::begin(p.channelTable), std::end(p.channelTable), live.channelTable);
    for (int g = 0; g < 32; ++g)
        live.linkGroups[g] = p.linkGroups[g];
    live.genType = p.genType;
    live.genMute = p.genMute;
    live.genLevel = p.genLevel;
    live.genSweepTime = p.genSweepTime;
    live.genFreq = p.genFreq;
    std::memcpy(live.genOutputs, p.genOutputs, sizeof live.genOutputs);
    return true;
}

} // namespace

bool apply(const QByteArray &body, Memory &memory)
{
    Reader r(body);
    if (!r.has(1))
        return false;
    DeviceState &s = memory.live;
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
    case CmdStorePreset: return storePreset(r, memory);
    case CmdRecall: return recallPreset(r, memory);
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

QByteArray answer(const QByteArray &body, const DeviceState &live, char variant)
{
    if (body.size() < 2 || quint8(body.at(0)) != CmdRequest)
        return QByteArray();
    switch (quint8(body.at(1))) {
    case CmdIdentity:
        return identity(variant);
    case CmdModuleState:
        if (body.size() >= 3 && body.at(2) == 0)
            return fullState(live);
        return QByteArray();
    case CmdFir:
        if (body.size() >= 4)
            return firCoefficients(live, quint8(body.at(2)), quint8(body.at(3)));
        return QByteArray();
    default:
        return QByteArray();
    }
}

QByteArray identity(char variant)
{
    QByteArray out;
    putByte(out, CmdIdentity);
    putByte(out, CmdFir);       // the first model byte is D4
    out.append(variant);
    return out;
}

QByteArray fullState(const DeviceState &live)
{
    const QByteArray records = AllData::stateRecords(live);
    QByteArray out;
    putByte(out, CmdModuleState);
    putByte(out, 0);
    out += records;
    for (int g = 0; g < kLinkGroupsSent; ++g)
        out += AllData::moduleRecord(CmdLinkGroup, g, -1, -1, live);
    // A device record has the layout of the command that sets it.
    for (int slot = 0; slot < 32; ++slot)
        out += asRecord(AllData::buildCommand(KindStorePreset, slot, -1, -1, -1, -1, live));
    out += asRecord(AllData::buildCommand(KindDeviceId, -1, -1, -1, -1, -1, live));
    out += asRecord(AllData::buildCommand(KindConnectionState, live.recallPreset, -1, -1, -1, -1, live));
    // The image's tail is the external-FIR record; it is read by its counts,
    // so it goes last.
    out += AllData::stateImage(live).mid(records.size());
    return out;
}

QByteArray firCoefficients(const DeviceState &live, quint8 type, quint8 index)
{
    const int row = recordRow(type, index);
    if (!Channel::isOutput(row))
        return QByteArray();
    QByteArray out;
    for (int b : { int(CmdModuleState), int(CmdFir), int(type), int(index) })
        putByte(out, b);
    putFirUpload(out, live.channelTable[row]);
    return out;
}

QByteArray status(quint8 code)
{
    QByteArray out;
    putByte(out, CmdStatus);
    putByte(out, 0);
    putByte(out, code);
    return out;
}

QByteArray afterCommand(const QByteArray &body)
{
    if (!body.isEmpty() && quint8(body.at(0)) == CmdRecall)
        return status(0x7F);
    return QByteArray();
}

QByteArray eqRecords(const DeviceState &live, int row)
{
    if (!Channel::isRecord(row))
        return QByteArray();
    const bool input = Channel::isInput(row);
    const quint8 type = input ? TypeNumCH::Input : TypeNumCH::Output;
    const int index = input ? row : row - Channel::FirstOutput;
    const int first = input ? 0 : Channel::FirstOutput;
    const int channels = input ? Channel::InputCount : Channel::OutputCount;

    // The writer covers a whole side; with every row of the side a copy of
    // this one, each row's part has the same size and the first is ours.
    DeviceState same = live;
    for (int r = first; r < first + channels; ++r)
        same.channelTable[r] = live.channelTable[row];

    QByteArray out;
    putByte(out, CmdModuleState);
    putByte(out, CmdEq);
    QList<quint8> commands = { CmdEq };
    if (input)
        commands << CmdGeq << CmdDeq;
    for (quint8 command : commands) {
        const QByteArray block = AllData::moduleBlock(command, type, -1, -1, same);
        // Header (type, first, last) and band count, then the rows.
        const int perRow = (block.size() - 4) / channels;
        out += recordMarker();
        for (int b : { int(command), int(type), index, index, int(quint8(block.at(3))) })
            putByte(out, b);
        out += block.mid(4, perRow);
    }
    return out;
}

QByteArray deviceRecords(const QByteArray &records)
{
    QByteArray out;
    putByte(out, CmdModuleState);
    putByte(out, CmdDeviceRecords);
    return out + records;
}

QByteArray levelReport(DeviceState &live, quint32 tick)
{
    QByteArray out;
    putByte(out, CmdModuleState);
    putByte(out, CmdLevels);
    for (int row = 0; row < Channel::Count; ++row) {
        ChannelData &d = live.channelTable[row];
        // Meters show value - 75; a slow walk through most of the scale.
        d.level = d.mute ? 0 : int(76 + (tick * 7 + quint32(row) * 19) % 100);
        putByte(out, d.level);
    }
    for (int row = 0; row < Channel::InputCount; ++row) {
        for (int band = 0; band < EqBlock::DeqBands; ++band) {
            // Live DEQ gains around 0 dB (word 400), within +-6 dB.
            const quint16 word = quint16(340 + (tick * 3 + quint32(row * 5 + band * 11)) % 121);
            live.channelTable[row].deqLiveGain[band] = word;
            putWord(out, word);
        }
    }
    return out;
}

DeviceState startState()
{
    DeviceState s;
    AllData::initDefaultData(s);
    ChannelData *in = s.channelTable;
    ChannelData *out = s.channelTable + Channel::FirstOutput;

    in[0].gain = 86;                  // +6 dB
    in[1].gain = 70;
    out[0].gain = 84;
    out[5].gain = 62;
    out[4].mute = 127;
    out[1].phase = 127;
    in[1].delay = 125;                // 12.5 ms
    out[2].delay = 480;
    out[6].delayBypass = 127;

    in[0].peq.gain[3] = 460;
    in[0].peq.q[3] = 20;
    in[0].peq.freq[3] = 1200;
    in[0].peq.type[3] = FilterType::LowShelf;
    in[2].peqBypass = 0;
    out[0].hpType = FilterType::Linkwitz24;
    out[0].hpFreq = 80;
    out[1].lpType = FilterType::Bworth12;
    out[1].lpFreq = 12000;
    out[3].peq.gain[10] = 340;

    in[3].geqBypass = 0;
    in[3].geq.gain[12] = 370;
    in[0].deqMode[2] = FilterType::BoostBelow;
    in[0].deqThreshold[2] = 90;
    in[0].deq.gain[2] = 450;
    in[0].deq.bypass[4] = 1;
    in[0].deqRatio[1] = 4;

    out[0].compSwitch = 1;
    out[0].compLevel = 120;
    out[0].compRatio = 50;
    out[0].compAttack = 10;
    out[0].compRelease = 25;
    out[0].compThreshold = 60;
    out[0].compMode = 2;
    in[2].gateSwitch = 1;
    in[2].gateLevel = 60;
    in[2].gateAttack = 5;
    in[2].gateHold = 20;
    in[2].gateRelease = 40;

    // Inputs A and B feed the odd and even outputs, C and D the last four.
    for (int o = 0; o < Channel::OutputCount; ++o) {
        in[o < 4 ? o % 2 : 2 + o % 2].routeToOutput[o] = 1;
    }

    s.genType = 1;
    s.genFreq = 1000;
    s.genLevel = 30;
    s.genMute = 127;
    s.genSweepTime = 5;
    s.genOutputs[7] = 1;

    out[0].fir.type = FirLowPass;
    out[0].fir.order = 512;
    out[0].fir.window = WindowHanning;
    out[0].fir.freq1 = 1000;
    out[0].fir.attenuation = 60;
    // Output 2 holds an external filter: a short windowed low pass.
    FirParam &ext = out[1].fir;
    ext.type = FirExternal;
    ext.order = 301;
    ChannelData &o2 = out[1];
    o2.firCoefCount = 301;
    for (int i = 0; i < o2.firCoefCount; ++i) {
        const double x = i - 150;
        const double sinc = x == 0 ? 0.2 : std::sin(0.2 * M_PI * x) / (M_PI * x);
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / 300.0);
        o2.firCoefs[i] = float(sinc * hann);
    }

    // Inputs B and C linked, keyed by B.
    s.linkGroups[1] = { TypeNumCH(TypeNumCH::Input, 1), TypeNumCH(TypeNumCH::Input, 2) };
    in[1].linkByte = in[2].linkByte = 2;

    s.presetNames[2] = QStringLiteral("Live Set");
    s.presetNames[5] = QStringLiteral("Kirche");
    s.recallPreset = 2;
    s.deviceId = 7;
    return s;
}

} // namespace DeviceCommands
