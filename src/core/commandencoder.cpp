/*
 * Builds the body of one device command from a message kind and up to five parameters, taking the
 * values from the state passed in. buildCommand locks the records and picks an Encoder method by
 * kind, which appends the command byte, the address and then the value. Where the address names no
 * row, the header bytes still go out without a value. Whole modules and state images come from
 * AllData's record writers, placed behind the F2 header. The kind and command byte tables, filled
 * once, also serve the classification of messages by their first bytes.
 */
#include "alldata.h"
#include "codecbytes.h"

using namespace Codec;

namespace {

// Command byte of the kinds 2..95, indexed by kind - 2.
constexpr int kFirstKind = 2;
// Both limits size byKind and bound commandByte, so a new kind beyond 95 gets 0 until this is
// raised.
constexpr int kLastKind = 95;

// A result of 0 stands for a kind without a command byte; it is not itself a command.
quint8 tableEntry(int kind)
{
    switch (kind) {
    case KindGain: return CmdGain;
    case KindMute: return CmdMute;
    case KindReserved4: return CmdReserved03;
    case KindModuleState: return CmdModuleState;
    case KindRequest: return CmdRequest;
    case KindRoute: return CmdRoute;
    case KindGeq: return CmdGeq;
    case KindDeq: return CmdDeq;
    case KindPeqCurveBand: return CmdEq;
    case KindComp: return CmdComp;
    case KindGate: return CmdGate;
    case KindDelay: return CmdDelay;
    case KindReserved50: return CmdReserved20;
    case KindReserved51: return CmdReserved0B;
    case KindPhase: return CmdPhase;
    case KindParam09: return CmdParam09;
    case KindGenerator: return CmdGenerator;
    case KindRecallCommand: return CmdRecall;
    case KindConnectionState: return CmdConnection;
    case KindDeviceStatus: return CmdStatus;
    case KindLevels: return CmdLevels;
    case KindChannelList: return CmdChannelList;
    case KindIdentity: return CmdIdentity;
    case KindReserved75: return CmdReservedF8;
    case KindLinkGroups: return CmdLinkGroup;
    case KindDeviceId: return CmdDeviceId;
    case KindFirParam: return CmdFir;
    case KindDelayBypass: return CmdDelayBypass;
    default: return 0;
    }
}

struct CommandTables
{
    // Indexed by kind - 2, so kind 2 sits in entry 0 and kind 95 in entry 93.
    quint8 byKind[kLastKind - kFirstKind + 1] = {};
    int byCommand[256] = {};

    CommandTables()
    {
        for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
            const quint8 cmd = tableEntry(kind);
            byKind[kind - kFirstKind] = cmd;
            // Kinds without a command must not claim entry 0 of the reverse map. Should two kinds
            // share a byte, the higher one would win, as the loop runs upward.
            if (cmd)
                byCommand[cmd] = kind;
        }
        // EQ reset has no forward entry of its own.
        byCommand[CmdEqReset] = KindEqReceived;
    }
};

const CommandTables &tables()
{
    // Built by the first caller, which C++ makes thread-safe for a local static, and only read
    // afterwards, so lookups need no lock.
    static const CommandTables t;
    return t;
}

// A preset name in UTF-8 with its length in one byte: cut to 255 bytes at a
// character boundary, never inside a multi-byte sequence.
QByteArray presetNameBytes(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 255) {
        int cut = 255;
        // The byte at `cut` is the first one dropped. If it is a continuation byte (10xxxxxx), its
        // character began earlier and has to go whole. 128 two-byte characters make 256 bytes:
        // byte 255 is a continuation, cut moves to 254, and 127 characters remain.
        while (cut > 0 && (quint8(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    return utf8;
}

// Encoder state for one call: the body and the image it reads from.
class Encoder
{
public:
    explicit Encoder(const DeviceState &source) : src(source) {}

    QByteArray body;
    // A reference, not a copy: the state has to outlive the Encoder and hold still while it
    // writes.
    const DeviceState &src;

    // Each int is cut to its low byte, so a -1 goes out as FF; where -1 means "absent", the caller
    // has to test for it first.
    void put(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            putByte(body, b);
    }
    // Null for the device-wide pair and for an index past its side: (0, 5) gives null here, not
    // output 1.
    const ChannelData *row(int t, int i) const
    {
        const int r = recordRow(t, i);
        return r >= 0 ? &src.channelTable[r] : nullptr;
    }
    // A per-channel value byte; left out when the pair names no record.
    template <typename Field>
    void putField(int t, int i, Field field)
    {
        if (const ChannelData *d = row(t, i))
            putByte(body, field(*d));
    }

    void gainOrMute(int cmd, int t, int i, quint8 generatorValue, quint8 ChannelData::*field)
    {
        put({ cmd, t, i });
        // The generator has no channel row, so its value is handed in; row() would give null for
        // FD and the byte would be missing.
        if (t == TypeNumCH::DeviceWide)
            putByte(body, generatorValue);
        else
            putField(t, i, [&](const ChannelData &d) { return d.*field; });
    }

    void route(int t, int i, int t2, int i2)
    {
        put({ CmdRoute, t, i, t2, i2 });
        // Bounds the index into the per-output arrays; the command then ends after its five header
        // bytes.
        if (i2 < 0 || i2 >= 8)
            return;
        // With FD in t2 the value depends on i2 alone; t and i are sent but not looked up.
        if (t2 == TypeNumCH::DeviceWide)
            putByte(body, src.genOutputs[i2]);
        else
            putField(t, i, [&](const ChannelData &d) { return d.routeToOutput[i2]; });
    }

    // The parameter order changes with sub: 1 takes type and index, 2 takes the band first, though
    // the band travels last. geq(2, 7, 1, 3) writes D0 02 01 03 07, then band 7 of output 3; gain
    // 400, Q 10 and 1000 Hz follow as 01 90 0A 03 E8.
    void geq(int sub, int p2, int p3, int p4)
    {
        put({ CmdGeq, sub });
        if (sub == 1) {
            put({ p2, p3 });
            putField(p2, p3, [](const ChannelData &d) { return d.geqBypass; });
        } else if (sub == 2) {
            put({ p3, p4, p2 });
            const ChannelData *d = row(p3, p4);
            if (d && p2 >= 0 && p2 < EqBlock::MaxBands)
                putBand(body, d->geq, p2);
        }
    }

    void deq(int sub, int b, int t, int i)
    {
        put({ CmdDeq, sub, t, i, b });
        const ChannelData *d = row(t, i);
        // Only negative bands stop here, as the upper limit depends on the sub: band 10 has a
        // value for sub 4, whose arrays hold 31, but none for sub 1, whose array holds five.
        if (!d || b < 0)
            return;
        const bool perBand = b < EqBlock::DeqBands;     // the deq* arrays
        const bool inBlock = b < EqBlock::MaxBands;     // the EqBlock arrays
        switch (sub) {
        case 1: if (perBand) putByte(body, d->deqMode[b]); break;
        case 2: if (perBand) putByte(body, d->deqThreshold[b]); break;
        case 3: if (inBlock) putByte(body, d->deq.type[b]); break;
        case 4: if (inBlock) putBand(body, d->deq, b); break;
        // A stored bypass other than 0 or 1 appends no value.
        case 5:
            // The device takes the band switch the other way round.
            if (inBlock && d->deq.bypass[b] == 1)
                putByte(body, 0);
            else if (inBlock && d->deq.bypass[b] == 0)
                putByte(body, 1);
            break;
        case 6: if (perBand) putByte(body, d->deqRatio[b]); break;
        case 7: if (perBand) putByte(body, d->deqAttack[b]); break;
        case 8: if (perBand) putByte(body, d->deqRelease[b]); break;
        default: break;
        }
    }

    void peq(int sub, int p2, int p3, int p4)
    {
        // Sends the command byte alone, which CommandDecoder accepts as a body that changes
        // nothing.
        if (sub == -1) {
            put({ CmdEq });
            return;
        }
        put({ CmdEq, sub });
        if (sub >= 1 && sub <= 5) {
            put({ p2, p3 });
            const ChannelData *d = row(p2, p3);
            if (!d)
                return;
            switch (sub) {
            case 1: putByte(body, d->peqBypass); break;
            case 2: putByte(body, d->hpType); break;
            case 3: putByte(body, d->lpType); break;
            case 4: putFreq(body, d->hpFreq); break;
            case 5: putFreq(body, d->lpFreq); break;
            }
        } else if (sub == 6 || sub == 7) {
            // Here p2 is the band and p3, p4 the channel, unlike subs 1 to 5, where p2, p3 are the
            // channel.
            put({ p3, p4, p2 });
            const ChannelData *d = row(p3, p4);
            if (!d || p2 < 0 || p2 >= EqBlock::MaxBands)
                return;
            if (sub == 6)
                putByte(body, d->peq.type[p2]);
            else
                putBand(body, d->peq, p2);
        }
    }

    // Compressor (05) and gate (06): the parameter `sub` of the channel.
    template <size_t N>
    void dynamics(int cmd, int sub, int t, int i, std::array<quint8, N> (*params)(const ChannelData &))
    {
        put({ cmd, sub, t, i });
        const ChannelData *d = row(t, i);
        // Subs count from 1 and the array from 0: compressor sub 6 reads entry 5, the threshold.
        // The array's size N sets the limit, 7 for the compressor and 5 for the gate.
        if (d && sub >= 1 && sub <= int(N))
            putByte(body, params(*d)[size_t(sub - 1)]);
    }

    void generator(int sub)
    {
        put({ CmdGenerator, sub });
        if (sub == 1)
            putByte(body, src.genType);
        else if (sub == 2)
            putWord(body, src.genFreq);
        else if (sub == 3)
            putByte(body, src.genSweepTime);
    }

    void firParam(int t, int i, int id)
    {
        // An id that is no parameter gives the three-byte form without a sub. The decoder knows it
        // by that length, so nothing may be appended.
        if (id < FirIdType || id > FirIdAttenuation) {
            put({ CmdFir, t, i });
            return;
        }
        // The ids lie above KindFirParam, so the difference is the sub on the wire, 1 for the type
        // up to 6 for the attenuation; the decoder adds KindFirParam back.
        put({ CmdFir, id - KindFirParam, t, i });
        const ChannelData *d = row(t, i);
        if (!d)
            return;
        const FirParam &f = d->fir;
        switch (id) {
        case FirIdType: putByte(body, f.type); break;
        case FirIdOrder: putWord(body, f.order); break;
        case FirIdWindow: putByte(body, f.window); break;
        case FirIdFreq1: putFreq(body, f.freq1); break;
        case FirIdFreq2: putFreq(body, f.freq2); break;
        case FirIdAttenuation: putByte(body, f.attenuation); break;
        }
    }

    // F2 and the module-state form of `sub` (a message kind naming the module).
    void moduleState(int sub, int p2, int p3, int p4, int p5)
    {
        put({ CmdModuleState });
        switch (sub) {
        case 0:
            put({ 0 });
            body.append(AllData::stateRecords(src));
            break;
        case KindGain: case KindMute: case KindPeqCurveBand: case KindComp: case KindGate:
        case KindDelay: case KindPhase: case KindGeq: case KindDeq: case KindDelayBypass: {
            put({ 0, CmdImage });
            // The pair only selects inputs or outputs; its index is not passed on to moduleRecord.
            // A pair on neither side, such as the device-wide one, leaves just the header.
            const int c = typeIndexToChannel(quint8(p2), quint8(p3));
            if (Channel::isInput(c))
                body.append(AllData::moduleRecord(AllData::commandByte(sub), TypeNumCH::Input, -1, -1, src));
            else if (Channel::isOutput(c))
                body.append(AllData::moduleRecord(AllData::commandByte(sub), TypeNumCH::Output, -1, -1, src));
            break;
        }
        case KindRoute:
            put({ 0, CmdImage });
            if (p4 == TypeNumCH::DeviceWide) {
                body.append(AllData::moduleRecord(CmdRoute, TypeNumCH::Output, TypeNumCH::DeviceWide, p5, src));
            } else if (p2 == TypeNumCH::Input) {
                // One record per output, whichever input p3 names.
                for (int out = 0; out < Channel::OutputCount; ++out)
                    body.append(AllData::moduleRecord(CmdRoute, TypeNumCH::Input, 1, out, src));
            }
            break;
        case KindLinkGroups:
            put({ 0, CmdImage });
            // Empty groups go too: CommandDecoder clears its links when a push opens with a group
            // record and rebuilds them from that push, so a group left out would be dissolved
            // there.
            for (int g = 0; g < Channel::Count; ++g)
                body.append(AllData::moduleRecord(CmdLinkGroup, g, -1, -1, src));
            break;
        case KindFirParam:
            put({ 0, CmdImage });
            body.append(AllData::moduleRecord(CmdFir, TypeNumCH::Output, -1, -1, src));
            break;
        case KindFirCoefs: {
            // The output's own coefficients, as its record holds them.
            put({ CmdFir, p2, p3 });
            // For a row that is no output, or when putFirUpload refuses, the body ends after the
            // address. CommandDecoder wants the count word as well and turns such a body down,
            // leaving the stored set alone.
            const int row = Codec::recordRow(p2, p3);
            if (Channel::isOutput(row))
                Codec::putFirUpload(body, src.channelTable[row]);
            break;
        }
        default:
            break;
        }
    }
};

} // namespace

quint8 AllData::commandByte(int kind)
{
    // Tested before the subtraction, since kind 1 or 96 would index outside byKind.
    if (kind < kFirstKind || kind > kLastKind)
        return 0;
    return tables().byKind[kind - kFirstKind];
}

// The table covers each value of a byte, so no range check is needed; 0 means that no kind is
// known for it.
int AllData::kindOfCommand(quint8 command)
{
    return tables().byCommand[command];
}

bool AllData::carriesRecords(const QByteArray &message)
{
    // The size test comes first because at() must not be called past the end.
    if (message.size() < 2 || kindOfCommand(quint8(message.at(0))) != KindModuleState)
        return false;
    const quint8 sub = quint8(message.at(1));
    // Looks at the second byte only: a state image, device records or EQ records. True does not
    // promise that the records behind it are complete.
    return sub == 0x00 || sub == CmdDeviceRecords || kindOfCommand(sub) == KindPeqCurveBand;
}

// Runs the name through the same cut as a preset store, so the result is what the device is given:
// 300 plain letters come back as 255.
QString AllData::presetNameAsSent(const QString &name)
{
    return QString::fromUtf8(presetNameBytes(name));
}

// What p1 to p5 mean depends on the kind. The result is empty for a kind without a case here and
// for a preset slot outside 0..31.
QByteArray AllData::buildCommand(int kind, int p1, int p2, int p3, int p4, int p5, const DeviceState &source)
{
    // Held until the return, so that another thread taking this lock cannot change a multi-byte
    // value or an image halfway through.
    RecordsLock lock;
    Encoder e(source);
    switch (kind) {
    case KindGain:
        e.gainOrMute(CmdGain, p1, p2, source.genLevel, &ChannelData::gain);
        break;
    case KindMute:
        e.gainOrMute(CmdMute, p1, p2, source.genMute, &ChannelData::mute);
        break;
    case KindModuleState:
        e.moduleState(p1, p2, p3, p4, p5);
        break;
    case KindRequest:
        e.put({ CmdRequest });
        // A -1 is skipped, not sent as FF, and later parameters close the gap: 5, -1, 7, -1 gives
        // 05 07 after the command byte.
        for (int p : { p1, p2, p3, p4 }) {
            if (p != -1)
                e.put({ p });
        }
        break;
    case KindRoute:
        e.route(p1, p2, p3, p4);
        break;
    case KindGeq:
        e.geq(p1, p2, p3, p4);
        break;
    case KindDeq:
        e.deq(p1, p2, p3, p4);
        break;
    case KindPeqCurveBand:
        e.peq(p1, p2, p3, p4);
        break;
    case KindComp:
        e.dynamics(CmdComp, p1, p2, p3, compParams);
        break;
    case KindGate:
        e.dynamics(CmdGate, p1, p2, p3, gateParams);
        break;
    case KindDelay:
        e.put({ CmdDelay, p1, p2 });
        // A delay of 1000 steps, 100 ms, goes out as 03 E8.
        if (const ChannelData *d = e.row(p1, p2))
            putWord(e.body, d->delay);
        break;
    case KindPhase:
        e.put({ CmdPhase, p1, p2 });
        e.putField(p1, p2, [](const ChannelData &d) { return d.phase; });
        break;
    case KindGenerator:
        e.generator(p1);
        break;
    case KindRecallCommand:
        // The slot comes from the state, not from a parameter, so recallPreset has to be set
        // before the call.
        e.put({ CmdRecall, p1, source.recallPreset });
        break;
    case KindConnectionState:
        e.put({ CmdConnection });
        if (p1 != -1)
            e.put({ p1 });
        break;
    case KindStorePreset:
        if (p1 >= 0 && p1 < 32) {
            const QByteArray name = presetNameBytes(source.presetNames[p1]);
            // The length fits its single byte because presetNameBytes stops at 255; it counts
            // bytes, not characters.
            e.put({ CmdStorePreset, p1, name.size() });
            e.body.append(name);
        }
        break;
    case KindLevels:
        e.put({ CmdLevels, p1 });
        break;
    case KindDeviceId:
        e.put({ CmdDeviceId, source.deviceId });
        break;
    case KindFirParam:
        e.firParam(p1, p2, p3);
        break;
    case KindDelayBypass:
        e.put({ CmdDelayBypass, p1, p2 });
        e.putField(p1, p2, [](const ChannelData &d) { return d.delayBypass; });
        break;
    default:
        break;
    }
    return e.body;
}
