/*
 * Turns a DeviceState into the byte layout of module records. A command and a range type travel
 * down through appendRecord and appendBlock: the command selects the kind, the type selects the
 * table rows, and putChannel adds one row's values at a time to the same byte array. The helpers
 * in the unnamed namespace take no lock; the AllData methods that read a state hold RecordsLock
 * around them. An unsupported command or type is not reported, its bytes are just left out.
 */
#include "alldata.h"
#include "codecbytes.h"

using namespace Codec;

namespace {

// The rows a range type covers; the generator (FD) has none of its own.
void rowsOf(int type, int &first, int &last)
{
    // An empty range to start with: a loop from 0 to -1 runs no times, so other types yield no
    // rows.
    first = 0;
    last = -1;
    if (type == TypeNumCH::Input) {
        last = Channel::InputCount - 1;
    } else if (type == TypeNumCH::Output) {
        first = Channel::FirstOutput;
        last = Channel::Count - 1;
    }
}

// The values carry no tags or lengths, so their order here is the format: moving one line shifts
// what a reader takes for every later value.
void putChannel(QByteArray &out, int kind, const ChannelData &d)
{
    switch (kind) {
    case KindGain: putByte(out, d.gain); break;
    case KindMute: putByte(out, d.mute); break;
    case KindPhase: putByte(out, d.phase); break;
    case KindDelay: putWord(out, d.delay); break;
    case KindDelayBypass: putByte(out, d.delayBypass); break;
    case KindComp:
        for (quint8 v : compParams(d))
            putByte(out, v);
        break;
    case KindGate:
        for (quint8 v : gateParams(d))
            putByte(out, v);
        break;
    case KindPeqCurveBand: {
        putByte(out, d.peqBypass);
        putByte(out, d.hpType);
        putByte(out, d.lpType);
        putFreq(out, d.hpFreq);
        putFreq(out, d.lpFreq);
        const int n = bandsInUse(d.peq);
        // All the types go first, then all the bands: with 15 bands, 15 type bytes and after them
        // 15 band entries.
        for (int b = 0; b < n; ++b)
            putByte(out, d.peq.type[b]);
        for (int b = 0; b < n; ++b)
            putBand(out, d.peq, b);
        break;
    }
    case KindGeq: {
        putByte(out, d.geqBypass);
        const int n = bandsInUse(d.geq);
        for (int b = 0; b < n; ++b)
            putBand(out, d.geq, b);
        break;
    }
    case KindDeq: {
        // The per-band arrays beside the block hold five bands.
        const int n = bandsInUse(d.deq, EqBlock::DeqBands);
        // Parameter by parameter, not band by band: with five bands, five modes, then five
        // thresholds, and so on to the releases.
        for (int b = 0; b < n; ++b) putByte(out, d.deqMode[b]);
        for (int b = 0; b < n; ++b) putByte(out, d.deqThreshold[b]);
        for (int b = 0; b < n; ++b) putByte(out, d.deq.type[b]);
        for (int b = 0; b < n; ++b) putBand(out, d.deq, b);
        // The flag is turned round on the way out: a stored 1 is sent as 0, and any other value as
        // 1.
        for (int b = 0; b < n; ++b) putByte(out, d.deq.bypass[b] == 1 ? 0 : 1);
        for (int b = 0; b < n; ++b) putByte(out, d.deqRatio[b]);
        for (int b = 0; b < n; ++b) putByte(out, d.deqAttack[b]);
        for (int b = 0; b < n; ++b) putByte(out, d.deqRelease[b]);
        break;
    }
    case KindFirParam:
        putFirParams(out, d.fir);
        break;
    default:
        break;
    }
}

// The three range bytes of a type, then x and y when both are given; false
// (nothing written) for a type with no range.
bool appendHeader(QByteArray &out, int type, int x, int y)
{
    switch (type) {
    // The length is spelled out because the literals hold zero bytes: without it, append would
    // stop at the first one and the input header would come out empty.
    case TypeNumCH::Input: out.append("\x00\x00\x03", 3); break;
    case TypeNumCH::Output: out.append("\x01\x00\x07", 3); break;
    case TypeNumCH::DeviceWide: out.append("\xFD\x00\x00", 3); break;
    default: return false;
    }
    if (x != -1 && y != -1) {
        putByte(out, x);
        putByte(out, y);
    }
    return true;
}

void appendBlock(QByteArray &out, int command, int type, int x, int y, const DeviceState &source)
{
    // Only the low byte of the command counts here.
    const int kind = AllData::kindOfCommand(quint8(command));
    switch (kind) {
    case KindLinkGroups: {
        // No header: the group number (its leader) and the members.
        if (type < 0 || type >= 32)
            return;
        const QList<TypeNumCH> &group = source.linkGroups[type];
        // The count has to fit its one byte, and the loop uses the same limited number, so count
        // and entries agree.
        const int n = qMin(group.size(), 255);
        putByte(out, type);
        putByte(out, n);
        for (int m = 0; m < n; ++m) {
            putByte(out, group.at(m).type);
            putByte(out, group.at(m).num);
        }
        return;
    }
    case KindGenerator:
        // The range is fixed, so the type, x and y passed in have no effect on this block.
        appendHeader(out, TypeNumCH::DeviceWide, -1, -1);
        putByte(out, source.genType);
        putWord(out, source.genFreq);
        putByte(out, source.genSweepTime);
        return;
    case KindRoute: {
        appendHeader(out, type, x, y);
        // x tells two layouts apart: the generator's own output list, or one output's column of
        // the routing table.
        if (x == TypeNumCH::DeviceWide) {
            for (quint8 v : source.genOutputs)
                putByte(out, v);
            return;
        }
        // y indexes routeToOutput, so a value outside 0..7 ends the block before any row is read.
        if (y < 0 || y >= 8)
            return;
        int first, last;
        rowsOf(type, first, last);
        // For the input range and y = 2, this writes one byte per input: its routing to output 2.
        for (int r = first; r <= last; ++r)
            putByte(out, source.channelTable[r].routeToOutput[y]);
        return;
    }
    // These kinds leave the switch to share the header, band count and row loop below.
    case KindGain: case KindMute: case KindPeqCurveBand: case KindComp: case KindGate:
    case KindDelay: case KindPhase: case KindGeq: case KindDeq: case KindDelayBypass:
    case KindFirParam:
        break;
    default:
        return;
    }

    // Without a range there must be no band count either, so the block stays empty.
    if (!appendHeader(out, type, -1, -1))
        return;
    if (type == TypeNumCH::DeviceWide) {
        // The generator stands in for a channel in the gain and mute records.
        if (kind == KindGain)
            putByte(out, source.genLevel);
        else if (kind == KindMute)
            putByte(out, source.genMute);
        return;
    }
    // Fixed band counts: PEQ 15, GEQ 31, DEQ 5, as the record format has
    // them (a reader takes as many bands as this byte announces). The loops
    // below run over each block's count and stay in step with this byte only
    // because the defaults set those counts to 15, 31 and 5.
    if (kind == KindPeqCurveBand)
        putByte(out, EqBlock::PeqBands);
    else if (kind == KindGeq)
        putByte(out, EqBlock::GeqBands);
    else if (kind == KindDeq)
        putByte(out, EqBlock::DeqBands);

    int first, last;
    rowsOf(type, first, last);
    for (int r = first; r <= last; ++r)
        putChannel(out, kind, source.channelTable[r]);
}

// The marker and the command byte go out before the block is built, so a block that adds nothing
// still leaves these four bytes.
void appendRecord(QByteArray &out, int command, int type, int x, int y, const DeviceState &source)
{
    out.append("\xF0\xF1\xF2", 3);
    putByte(out, command);
    appendBlock(out, command, type, x, y, source);
}

} // namespace

// Reads no records and so needs no lock; a type with no range gives an empty array.
QByteArray AllData::rangeHeader(int type, int x, int y)
{
    QByteArray out;
    appendHeader(out, type, x, y);
    return out;
}

// The block alone, without the marker and command byte that moduleRecord puts in front.
QByteArray AllData::moduleBlock(int command, int type, int x, int y, const DeviceState &source)
{
    RecordsLock lock;
    QByteArray out;
    appendBlock(out, command, type, x, y, source);
    return out;
}

QByteArray AllData::moduleRecord(int command, int type, int x, int y, const DeviceState &source)
{
    RecordsLock lock;
    QByteArray out;
    appendRecord(out, command, type, x, y, source);
    return out;
}

QByteArray AllData::stateRecords(const DeviceState &source)
{
    // Taken once for the whole image, so the lock is not let go between two records; that is why
    // the lambda calls appendRecord and not moduleRecord.
    RecordsLock lock;
    constexpr int in = TypeNumCH::Input;
    constexpr int out = TypeNumCH::Output;
    constexpr int gen = TypeNumCH::DeviceWide;

    QByteArray image;
    image.reserve(3072);
    putByte(image, CmdImage);
    auto add = [&](int command, int type, int x = -1, int y = -1) {
        appendRecord(image, command, type, x, y, source);
    };
    add(CmdGain, in); add(CmdGain, out); add(CmdGain, gen);
    add(CmdMute, in); add(CmdMute, out); add(CmdMute, gen);
    add(CmdEq, in); add(CmdEq, out);
    add(CmdComp, out);
    add(CmdGate, in);
    add(CmdDelay, in); add(CmdDelay, out);
    add(CmdPhase, in); add(CmdPhase, out);
    // One record per output, with j both in the header and as the column read: j = 3 gives each
    // input's routing to output 3.
    for (int j = 0; j < Channel::OutputCount; ++j)
        add(CmdRoute, in, 1, j);
    // x = gen selects the generator's output list; y must be something other than -1, or the
    // header would drop both bytes.
    add(CmdRoute, out, gen, 0);
    add(CmdGeq, in);
    add(CmdDeq, in);
    add(CmdGenerator, gen);
    add(CmdDelayBypass, in); add(CmdDelayBypass, out);
    add(CmdFir, out);
    return image;
}
