#include "controlcore.h"

#include "alldata.h"
#include "carriedparts.h"
#include "codecbytes.h"
#include "commanddecoder.h"
#include "logging.h"

#include <QTimer>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

namespace {

// F2 D4 without its command byte: D4, t, n and the 16-bit count.
constexpr int kFirHeader = 5;
// An EQ record's channel sits behind 04 and the first record's F0 F1 F2 04.
constexpr int kEqRecordChannel = 5;

quint8 at(const QByteArray &b, int i) { return quint8(b.at(i)); }

// The records, then the commands the device took after it sent them, as the
// device applies them.
void applyInOrder(QByteArray records, const QList<QByteArray> &onTheirWay, DeviceState &target,
                  CarriedParts *carried = nullptr)
{
    AllData::applyRecords(records, target, carried);
    for (const QByteArray &body : onTheirWay)
        CommandDecoder::apply(body, target);
}

// The coefficient sets pages wrote whose uploads are still to come: kept
// over device data that replaces the records, since the device takes the
// uploads after it. Taken and put back under the records lock.
class PendingFirSets
{
public:
    PendingFirSets()
    {
        for (int o = 0; o < Channel::OutputCount; ++o) {
            const ChannelData &d = AllData::channelTable[Channel::FirstOutput + o];
            if (!d.firUploadPending)
                continue;
            sets[o] = std::make_unique<Set>();
            sets[o]->count = d.firCoefCount;
            std::memcpy(sets[o]->coefs, d.firCoefs, sizeof sets[o]->coefs);
        }
    }

    void restore() const
    {
        for (int o = 0; o < Channel::OutputCount; ++o) {
            if (!sets[o])
                continue;
            ChannelData &d = AllData::channelTable[Channel::FirstOutput + o];
            d.firCoefCount = sets[o]->count;
            std::memcpy(d.firCoefs, sets[o]->coefs, sizeof d.firCoefs);
            d.firCoefsStale = false;
            d.firCoefsWritten = true;
            d.firUploadPending = true;
        }
    }

private:
    struct Set
    {
        quint16 count;
        float coefs[ChannelData::MaxFirCoefs];
    };
    std::unique_ptr<Set> sets[Channel::OutputCount];
};

} // namespace

void ControlCore::onReadyRead(SendType type, QByteArray data)
{
    if (data.isEmpty())
        return;
    const int kind = AllData::kindOfCommand(at(data, 0));
    {
        RecordsLock lock;
        // Disconnected: what the device says changes nothing, asks for
        // nothing and shows nothing until the user connects again.
        if (!AllData::sessionOpen)
            return;
        // Once a device has answered, only it speaks for the records: a
        // connection the console no longer uses (a port tried before, an
        // address of earlier settings) loads nothing and is asked nothing.
        if (!AllData::deviceLink.isEmpty() && AllData::deviceLink != type && kind != KindIdentity) {
            KT_CLOG(lcCore) << "message from another connection dropped" << type.type << type.addr;
            return;
        }
    }
    // A message that carries records was sent before the device took the
    // frames it had not acknowledged then; they go over the records again.
    QList<QByteArray> onTheirWay;
    if (AllData::carriesRecords(data))
        onTheirWay = commandsOnTheirWay(type, data);
    data.remove(0, 1);
    switch (kind) {
    case KindDeviceStatus:
        onStatusMessage(type, data);
        break;
    case KindIdentity:
        onIdentity(type, data);
        break;
    case KindModuleState:
        onStateMessage(type, data, onTheirWay);
        break;
    default:
        break;
    }
}

void ControlCore::onStatusMessage(const SendType &from, const QByteArray &data)
{
    if (data.size() < 2 || at(data, 0) != 0x00)
        return;
    if (at(data, 1) == 0x7E)
        emit sigDetectionTimer(true, 6000);
    else if (at(data, 1) == 0x7F)
        sendCommandTo(from, KindRequest, CmdModuleState, 0);
}

void ControlCore::onIdentity(const SendType &from, const QByteArray &data)
{
    KT_CLOG(lcCore) << QStringLiteral("测试数据") << data.toHex();
    if (data.size() < 2 || at(data, 0) != CmdFir || (data.at(1) != 'F' && data.at(1) != 'H')) {
        emit sigTimerHintDialog(22);
        return;
    }
    {
        RecordsLock lock;
        // Checked again where the link is set: a disconnect or a give-up
        // since the message came in leaves the console without a device.
        if (!AllData::sessionOpen) {
            KT_CLOG(lcCore) << "identity after the session ended" << from.type << from.addr;
            return;
        }
        // Once a device has answered, it is the device: an identity from any
        // other connection must not move the user's changes elsewhere.
        if (!AllData::deviceLink.isEmpty() && AllData::deviceLink != from) {
            KT_WARN() << "identity refused from" << from.type << from.addr;
            return;
        }
        AllData::deviceLink = from;
        AllData::deviceModel = data.left(2);
    }
    sendCommandTo(from, KindConnectionState, 0x7F);
    StartHeart();
    emit sigModeChange();
    emit sigIdentified(from);
    sendCommandTo(from, KindRequest, CmdModuleState, 0);
}

void ControlCore::onStateMessage(const SendType &from, const QByteArray &data, const QList<QByteArray> &onTheirWay)
{
    if (data.isEmpty())
        return;
    const quint8 sub = at(data, 0);
    if (sub == 0x00) {
        onFullState(from, data, onTheirWay);
        return;
    }
    switch (AllData::kindOfCommand(sub)) {
    case KindLevels:
        if (applyLevelReport(data.mid(1)))
            notifyResult(Tag::RecvData, KindLevels, TypeNumCH::NoChannel, 0xFF, -1);
        return;
    case KindPeqCurveBand: {
        if (data.size() < kEqRecordChannel + 2)
            return;
        applyPartBefore(data.mid(1), onTheirWay);
        notifyResult(Tag::RecvEqReset, KindEqReceived, at(data, kEqRecordChannel), at(data, kEqRecordChannel + 1),
                     -1);
        emit sigTimerHintDialog(15);
        return;
    }
    default:
        break;
    }
    if (sub == CmdDeviceRecords) {
        applyPartBefore(data.mid(1), onTheirWay);
        notifyResult(Tag::RecvData, KindDeviceRecords, TypeNumCH::NoChannel, 0xFF, -1);
    } else if (sub == CmdFir) {
        onFirCoefficients(data);
    }
}

// The bodies of the frames to `to` that the device takes after it sent
// `message`, in the order it takes them.
QList<QByteArray> ControlCore::commandsOnTheirWay(const SendType &to, const QByteArray &message) const
{
    QList<QByteArray> bodies;
    if (!pendingFrames)
        return bodies;
    for (const SendMesStr &msg : pendingFrames(message)) {
        if (msg.type != to.type || msg.addr != to.addr)
            continue;
        const QByteArray body = AllData::commandBody(msg.data);
        if (!body.isEmpty())
            bodies.append(body);
    }
    return bodies;
}

// The device sent its records before it took the commands still on their
// way to it: they go over the records again, as the device applies them,
// so the records end as the device does. Nothing is sent for it. A whole
// state goes straight in: every page is shown it again.
void ControlCore::applyRecordsBefore(QByteArray records, const QList<QByteArray> &onTheirWay)
{
    RecordsLock lock;
    applyInOrder(records, onTheirWay, AllData::state);
}

// The same for a message with part of the records, which changes only the
// parts it carried. Elsewhere a page may have written an edit newer than a
// frame on its way, whose own frame the core has still to build from the
// record, and the message refreshes no page there: the older frame must not
// land over it. The commands go over a copy; the carried parts come back.
void ControlCore::applyPartBefore(QByteArray records, const QList<QByteArray> &onTheirWay)
{
    RecordsLock lock;
    auto scratch = std::make_unique<DeviceState>(AllData::state);
    CarriedParts carried;
    applyInOrder(records, onTheirWay, *scratch, &carried);
    const PendingFirSets pending;
    carried.copy(*scratch, AllData::state);
    pending.restore();
    AllData::reapplyUnsentCopies();
}

void ControlCore::onFullState(const SendType &from, const QByteArray &data, const QList<QByteArray> &onTheirWay)
{
    QList<TypeNumCH> external;
    {
        // One lock for the whole state, so a page never sees half of it.
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch) {
            AllData::channelTable[ch].linkByte = 0;
            AllData::linkGroups[ch].clear();
        }
        // An external filter whose coefficients the state does not carry
        // keeps none until the device sends them: what the records held
        // was an earlier device's or project's set, not to be shown, saved
        // or uploaded as this one's. A coefficient section marks its own.
        bool wasStale[Channel::Count] = {};
        for (int ch = Channel::FirstOutput; ch < Channel::Count; ++ch) {
            wasStale[ch] = AllData::channelTable[ch].firCoefsStale;
            AllData::channelTable[ch].firCoefsStale = true;
        }
        // A set a page wrote whose upload is still to come stays: the device
        // takes it after this state.
        const PendingFirSets pending;
        applyRecordsBefore(data.mid(1), onTheirWay);
        pending.restore();
        AllData::reapplyUnsentCopies();
        for (int ch = Channel::FirstOutput; ch < Channel::Count; ++ch) {
            ChannelData &d = AllData::channelTable[ch];
            KT_CLOG(lcCore) << "FIR" << ch << d.fir.type;
            if (d.fir.type != FirExternal) {
                d.firCoefsStale = wasStale[ch];
                continue;
            }
            external.append(channelToTypeNum(ch));
            if (d.firCoefsStale)
                d.firCoefCount = 0;
        }
    }
    if (!external.isEmpty())
        requestFirCoefficients(from, external);
    emit sigTimerHintDialog(2);
    emit sigDetectionTimer(false, 0);
    emit sigConnectIconState(false);
    notifyResult(Tag::RecvData, KindFullState, TypeNumCH::NoChannel, 0xFF, -1);
}

// The requests fall due together, after the device has settled from sending
// the state; one timer, a child of the core, carries them all.
void ControlCore::requestFirCoefficients(const SendType &from, const QList<TypeNumCH> &outputs)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, from, outputs] {
        timer->deleteLater();
        {
            // The user may have disconnected meanwhile.
            RecordsLock lock;
            if (!AllData::sessionOpen || (!AllData::deviceLink.isEmpty() && AllData::deviceLink != from))
                return;
        }
        for (const TypeNumCH &out : outputs)
            sendFirRequest(from, out);
    });
    timer->start(firRequestDelayMs);
}

// D4 t n C, then C big-endian float patterns. Only an output's row takes
// them, only a whole message is read, and a count the row cannot hold is
// never stored.
void ControlCore::onFirCoefficients(const QByteArray &data)
{
    if (data.size() < kFirHeader)
        return;
    const quint8 t = at(data, 1);
    const quint8 n = at(data, 2);
    const int count = (at(data, 3) << 8) | at(data, 4);
    const QByteArray coefs = data.mid(kFirHeader);
    const int row = Codec::recordRow(t, n);
    if (!Channel::isOutput(row) || coefs.size() < 4 * count || count > ChannelData::MaxFirCoefs) {
        KT_WARN() << "FIR coefficients refused" << t << n << count << coefs.size();
        return;
    }
    const bool inRange = count >= ChannelData::MinSetFirCoefs && count <= ChannelData::MaxSetFirCoefs;
    QVarLengthArray<int, ChannelData::MaxSetFirCoefs> words(inRange ? count : 0);
    if (inRange)
        AllData::readInt32BE(coefs, words.data(), count);
    float first = 0;
    {
        RecordsLock lock;
        ChannelData &d = AllData::channelTable[row];
        // The device's set from before the console wrote its own: the
        // console's stands.
        if (d.firCoefsWritten) {
            KT_CLOG(lcCore) << "FIR coefficients older than the record's" << row;
            return;
        }
        d.firCoefCount = quint16(count);
        d.firCoefsStale = !inRange;
        KT_CLOG(lcCore) << "FIR count" << row << d.firCoefCount << count;
        // The words are the floats' bit patterns.
        if (inRange) {
            std::memcpy(d.firCoefs, words.constData(), sizeof(int) * size_t(count));
            first = d.firCoefs[0];
        }
    }
    // A count alone changes what the pages show too: the set they showed
    // is not the one the output runs.
    KT_CLOG(lcCore) << "FIR coefficients" << row << first;
    notifyResult(Tag::RecvData, KindFirCoefs, TypeNumCH::NoChannel, 0xFF, -1);
}

bool ControlCore::applyLevelReport(QByteArray report)
{
    if (report.size() < LevelReportSize)
        return false;
    Codec::Reader r(report);
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch)
        AllData::channelTable[ch].level = r.byte();
    for (int in = 0; in < Channel::InputCount; ++in) {
        for (int b = 0; b < EqBlock::DeqBands; ++b)
            AllData::channelTable[in].deqLiveGain[b] = r.word();
    }
    return true;
}

void ControlCore::StartHeart()
{
    if (AllData::currentLink().type.isEmpty())
        return;
    if (!heartTimer) {
        heartTimer = new QTimer(this);
        connect(heartTimer, &QTimer::timeout, this, &ControlCore::onTimeoutHeart);
    }
    heartTimer->start(heartIntervalMs);
}

void ControlCore::onTimeoutHeart()
{
    const SendType link = AllData::currentLink();
    if (link.type.isEmpty()) {
        if (heartTimer)
            heartTimer->stop();
        return;
    }
    SendPack pack;
    AllData::heartbeatFrame(pack, QByteArray(1, char(CmdHeartbeat)));
    emit sigDisposeData(link, pack);
}
