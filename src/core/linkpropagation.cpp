#include "controlcore.h"

#include "alldata.h"
#include "codecbytes.h"
#include "logging.h"

#include <algorithm>

namespace {

bool inRoom(int band, int room) { return band >= 0 && band < room; }

// Frequency, gain and Q of one band; a band outside the arrays copies nothing.
void copyBand(const EqBlock &src, EqBlock &dst, int b)
{
    if (!inRoom(b, EqBlock::MaxBands))
        return;
    dst.freq[b] = src.freq[b];
    dst.gain[b] = src.gain[b];
    dst.q[b] = src.q[b];
}

// An EQ reset: frequency, gain and Q of the source's bands in use; types,
// bypass flags and counts stay each member's own.
void copyBandsInUse(const EqBlock &src, EqBlock &dst)
{
    const int n = Codec::bandsInUse(src);
    for (int b = 0; b < n; ++b)
        copyBand(src, dst, b);
}

template <typename T, size_t N>
void copyAt(const T (&src)[N], T (&dst)[N], int b)
{
    if (inRoom(b, int(N)))
        dst[b] = src[b];
}

void copyFirParam(const FirParam &src, FirParam &dst, int id)
{
    switch (id) {
    case FirIdType: dst.type = src.type; break;
    case FirIdOrder: dst.order = src.order; break;
    case FirIdWindow: dst.window = src.window; break;
    case FirIdFreq1: dst.freq1 = src.freq1; break;
    case FirIdFreq2: dst.freq2 = src.freq2; break;
    case FirIdAttenuation: dst.attenuation = src.attenuation; break;
    case FirIdGraphOnly: dst.dbFloor = src.dbFloor; break;
    default: break;
    }
}

// Parameters 2..N of a compressor or gate field table; parameter 1, the
// switch, is set only by the device.
template <size_t N>
void copyParams(quint8 ChannelData::*const (&fields)[N], const ChannelData &src, ChannelData &dst)
{
    for (size_t k = 1; k < N; ++k)
        dst.*fields[k] = src.*fields[k];
}

// The fields a notice of `kind` about band b names, from src into dst.
void copyFields(int kind, int b, const ChannelData &src, ChannelData &dst)
{
    switch (kind) {
    case KindGain: dst.gain = src.gain; break;
    case KindMute: dst.mute = src.mute; break;
    case KindPhase: dst.phase = src.phase; break;
    case KindDelay: dst.delay = src.delay; break;
    case KindDelayBypass: dst.delayBypass = src.delayBypass; break;
    case KindComp:
        // Whichever parameter changed, 2..7 all go; the switch (parameter 1) stays.
        copyParams(Codec::compFields, src, dst);
        break;
    case KindGate:
        copyParams(Codec::gateFields, src, dst);
        break;
    case KindModuleState:
        dst.fir = src.fir;
        // A written external filter: its coefficients go with it.
        if (b == KindFirCoefs) {
            dst.firCoefCount = src.firCoefCount;
            dst.firCoefsStale = src.firCoefsStale;
            std::copy(std::begin(src.firCoefs), std::end(src.firCoefs), std::begin(dst.firCoefs));
        }
        break;
    case KindFirParam: copyFirParam(src.fir, dst.fir, b); break;
    case KindDeqThreshold: copyAt(src.deqThreshold, dst.deqThreshold, b); break;
    case KindDeqMode: copyAt(src.deqMode, dst.deqMode, b); break;
    case KindDeqRatio: copyAt(src.deqRatio, dst.deqRatio, b); break;
    case KindDeqAttack: copyAt(src.deqAttack, dst.deqAttack, b); break;
    case KindDeqRelease: copyAt(src.deqRelease, dst.deqRelease, b); break;
    case KindDeqCurveBand: case KindDeqGain: case KindDeqQ: case KindDeqFreq:
        copyBand(src.deq, dst.deq, b);
        break;
    case KindDeqType: copyAt(src.deq.type, dst.deq.type, b); break;
    case KindDeqBypass: copyAt(src.deq.bypass, dst.deq.bypass, b); break;
    case KindGeqCurveBand: case KindGeqBand: copyBand(src.geq, dst.geq, b); break;
    case KindGeqPass: dst.geqBypass = src.geqBypass; break;
    case KindPeqPass: dst.peqBypass = src.peqBypass; break;
    case KindPeqCurveBand: case KindPeqGain: case KindPeqFreq: case KindPeqQ:
        copyBand(src.peq, dst.peq, b);
        break;
    case KindPeqType: copyAt(src.peq.type, dst.peq.type, b); break;
    case KindPeqReset: copyBandsInUse(src.peq, dst.peq); break;
    case KindDeqReset: copyBandsInUse(src.deq, dst.deq); break;
    case KindGeqReset: copyBandsInUse(src.geq, dst.geq); break;
    case KindHpFreq: dst.hpFreq = src.hpFreq; break;
    case KindLpFreq: dst.lpFreq = src.lpFreq; break;
    case KindHpType: dst.hpType = src.hpType; break;
    case KindLpType: dst.lpType = src.lpType; break;
    default:
        // Routing (7, 94) and the external-FIR choice (93) copy nothing.
        break;
    }
}

// The module a linked change sends (encoder sub of kind 5), or -1; the
// routing kinds are sendModuleState's own.
int moduleOf(int kind)
{
    switch (kind) {
    case KindGain: case KindMute: case KindPhase: case KindDelay: case KindDelayBypass:
    case KindComp: case KindGate:
        return kind;
    case KindDeqThreshold: case KindDeqCurveBand: case KindDeqGain: case KindDeqQ: case KindDeqFreq:
    case KindDeqType: case KindDeqBypass: case KindDeqMode: case KindDeqRatio: case KindDeqAttack:
    case KindDeqRelease: case KindDeqReset:
        return KindDeq;
    case KindGeqCurveBand: case KindGeqBand: case KindGeqPass: case KindGeqReset:
        return KindGeq;
    case KindPeqPass: case KindPeqCurveBand: case KindPeqGain: case KindPeqFreq: case KindPeqQ:
    case KindPeqType: case KindPeqReset: case KindHpFreq: case KindLpFreq: case KindHpType:
    case KindLpType:
        return KindPeqCurveBand;
    case KindModuleState: case KindFirParam:
        return KindFirParam;
    default:
        return -1;
    }
}

} // namespace

void ControlCore::copyToLinkGroup(MessageCtl msg)
{
    if (msg.kind == KindLinkGroups)
        return;
    RecordsLock lock;
    const int c = Codec::recordRow(msg.ch.type, msg.ch.num);
    if (c < 0)
        return;
    const ChannelData &src = AllData::channelTable[c];
    // None unless the group its link byte names lists it.
    for (int m : AllData::linkGroupMembers(c)) {
        if (m != c)
            copyFields(msg.kind, msg.value, src, AllData::channelTable[m]);
    }
}

QString ControlCore::linkNoticeTag(QString send)
{
    if (send == Tag::Gain)
        return Tag::LinkGain;
    if (send == Tag::Delay)
        return Tag::LinkDelay;
    return QString();
}

void ControlCore::sendModuleState(MessageCtl msg)
{
    const int t = msg.ch.type;
    const int n = msg.ch.num;
    switch (msg.kind) {
    case KindRoute:
    case KindRouteReset:
        sendCommand(KindModuleState, KindRoute, t, n, msg.ch2.type, msg.ch2.num);
        return;
    case KindExternalFir: {
        // No module holds the choice: ask for the coefficients of each output
        // the choice reached, as for an output that is not linked.
        const int row = Codec::recordRow(t, n);
        if (!Channel::isOutput(row))
            return;
        for (int member : AllData::membersOrSelf(row))
            sendFirRequest(AllData::currentLink(), channelToTypeNum(member));
        return;
    }
    default:
        break;
    }
    const int module = moduleOf(msg.kind);
    if (module < 0) {
        KT_WARN() << "no module state for kind" << msg.kind;
        return;
    }
    sendCommand(KindModuleState, module, t, n);

    // A written external filter: the block has made every member external,
    // now each output of the group gets the coefficients it took.
    if (msg.kind == KindModuleState && msg.value == KindFirCoefs)
        sendGroupFirSets(msg.ch);
}
