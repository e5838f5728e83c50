#include "devicecommands.h"

#include "codecbytes.h"
#include "commanddecoder.h"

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

// After F3 p slot set the recalled slot: the slot's parameters become the
// live ones; names, id and the other slots stay.
void recallStored(DeviceCommands::Memory &m)
{
    DeviceState &live = m.live;
    const auto stored = m.presets.constFind(live.recallPreset);
    if (stored == m.presets.constEnd())
        return;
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
}

} // namespace

bool apply(const QByteArray &body, Memory &memory)
{
    if (!CommandDecoder::apply(body, memory.live))
        return false;
    // DA also keeps the live parameters in the slot; F3 brings them back.
    switch (quint8(body.at(0))) {
    case CmdStorePreset:
        memory.presets.insert(memory.live.storePreset, memory.live);
        break;
    case CmdRecall:
        recallStored(memory);
        break;
    default:
        break;
    }
    return true;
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
