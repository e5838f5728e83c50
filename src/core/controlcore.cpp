#include "controlcore.h"

#include "alldata.h"
#include "codecbytes.h"
#include "logging.h"
#include "ownthread.h"

#include <QTimer>

Q_LOGGING_CATEGORY(lcCore, "console.core", QtWarningMsg)

namespace {

QString fields(const MessageCtl &msg)
{
    return QStringLiteral("kind %1 ch %2,%3 value %4 ch2 %5,%6")
        .arg(msg.kind)
        .arg(msg.ch.type)
        .arg(msg.ch.num)
        .arg(msg.value)
        .arg(msg.ch2.type)
        .arg(msg.ch2.num);
}

// Tags whose notices never take the link path, linked channel or not.
bool ownPathTag(const QString &send)
{
    return send == Tag::Signal || send == Tag::CallMode || send == Tag::LoadMode || send == Tag::Copy
        || send == Tag::Device;
}

bool isEqReset(int kind)
{
    return kind == KindPeqReset || kind == KindDeqReset || kind == KindGeqReset;
}

// Sub-command of D1 for the DEQ notices 8 and 19..28.
int deqSub(int kind)
{
    switch (kind) {
    case KindDeqThreshold: return 2;
    case KindDeqCurveBand: case KindDeqGain: case KindDeqQ: case KindDeqFreq: return 4;
    case KindDeqType: return 3;
    case KindDeqBypass: return 5;
    case KindDeqMode: return 1;
    case KindDeqRatio: return 6;
    case KindDeqAttack: return 7;
    case KindDeqRelease: return 8;
    default: return -1;
    }
}

// Sub-command of 04 for the crossover notices 39..42.
int crossoverSub(int kind)
{
    switch (kind) {
    case KindHpFreq: return 4;
    case KindLpFreq: return 5;
    case KindHpType: return 2;
    case KindLpType: return 3;
    default: return -1;
    }
}

} // namespace

ControlCore::ControlCore(QObject *parent)
    : QObject(parent)
{
    coreThread = startOwnThread(this);
}

ControlCore::~ControlCore()
{
    stopThread();
}

void ControlCore::stopThread()
{
    stopOwnThread(this, coreThread, [this] {
        const auto timers = findChildren<QTimer *>();
        for (QTimer *t : timers)
            t->stop();
    });
    coreThread = nullptr;
}

void ControlCore::onMessageHandle(QString send, MessageCtl msg)
{
    KT_CLOG(lcCore) << "MainWindow::sendHandle" << msg.kind;
    KT_CLOG(lcCore) << "MainWindow::sendHandle" << msg.kind << send;
    if (!send.contains(QLatin1String("UI_"))) {
        emit sigDataChange(send, msg);
        return;
    }

    // The pair is held to its side first: only a real input or output can be
    // linked, and only when its group lists it, as the pages count it.
    const int row = Codec::recordRow(msg.ch.type, msg.ch.num);
    const bool linked = row >= 0 && AllData::linkGroupKey(row) >= 0;
    const bool linkPath = (linked && !ownPathTag(send)) ? msg.kind != KindLinkGroups : isEqReset(msg.kind);

    if (!linkPath) {
        KT_CLOG(lcCore) << QStringLiteral("测试数据标志位") << fields(msg);
        if (send == Tag::Copy && msg.kind == KindModuleState) {
            sendCopy(msg);
            return;
        }
        sendHandle(msg);
        return;
    }
    KT_CLOG(lcCore) << QStringLiteral("测试数据") << fields(msg);
    copyToLinkGroup(msg);
    const QString tag = linkNoticeTag(send);
    if (!tag.isEmpty())
        emit sigMessageData(tag, msg);
    sendModuleState(msg);
}

void ControlCore::sendHandle(MessageCtl msg)
{
    const int t = msg.ch.type;
    const int n = msg.ch.num;
    const int t2 = msg.ch2.type;
    const int n2 = msg.ch2.num;
    const int v = msg.value;
    KT_CLOG(lcCore) << "MainWindow::sendHandle" << msg.kind << v << t << n;

    switch (msg.kind) {
    case KindModuleState:
        if (v == KindFirCoefs)
            sendFirSet(AllData::currentLink(), msg.ch);
        else
            sendCommand(KindModuleState, v, t, n);
        break;
    case KindRoute:
        sendCommand(KindRoute, t, n, t2, n2);
        break;
    case KindRouteReset:
    case KindGenRoute:
        sendCommand(KindModuleState, KindRoute, t, n, t2, n2);
        break;
    case KindDeqThreshold:
    case KindDeqCurveBand: case KindDeqGain: case KindDeqQ: case KindDeqFreq:
    case KindDeqType: case KindDeqBypass: case KindDeqMode:
    case KindDeqRatio: case KindDeqAttack: case KindDeqRelease:
        sendCommand(KindDeq, deqSub(msg.kind), v, t, n);
        break;
    case KindGeqCurveBand:
    case KindGeqBand:
        sendCommand(KindGeq, 2, v, t, n);
        break;
    case KindGeqPass:
        sendCommand(KindGeq, 1, t, n);
        break;
    case KindPeqPass:
        sendCommand(KindPeqCurveBand, 1, t, n);
        break;
    case KindPeqCurveBand: case KindPeqGain: case KindPeqFreq: case KindPeqQ:
        sendCommand(KindPeqCurveBand, 7, v, t, n);
        break;
    case KindPeqType:
        sendCommand(KindPeqCurveBand, 6, v, t, n);
        break;
    case KindHpFreq: case KindLpFreq: case KindHpType: case KindLpType:
        sendCommand(KindPeqCurveBand, crossoverSub(msg.kind), t, n);
        break;
    case KindComp:
    case KindGate:
        sendCommand(msg.kind, v, t, n);
        break;
    case KindGenType:
        sendCommand(KindGenerator, 1, t, n);
        break;
    case KindGenLevel:
        sendCommand(KindGain, t, n);
        break;
    case KindGenMute:
        sendCommand(KindMute, t, n);
        break;
    case KindGenFreq:
        sendCommand(KindGenerator, 2, t, n);
        break;
    case KindGenSweepTime:
        sendCommand(KindGenerator, 3, t, n);
        break;
    case KindStorePreset:
        sendCommand(KindStorePreset, v);
        break;
    case KindRecallPreset:
        sendCommand(KindRecallCommand, v);
        break;
    case KindLinkGroups:
        sendCommand(KindModuleState, KindLinkGroups);
        break;
    case KindDeviceId:
        sendCommand(KindDeviceId, 0);
        break;
    case KindFirParam:
        sendCommand(KindFirParam, t, n, v);
        break;
    case KindExternalFir:
        sendFirRequest(AllData::currentLink(), msg.ch);
        break;
    default:
        // Gain, mute, phase, delay, delay bypass and every kind without a
        // mapping of its own.
        sendCommand(msg.kind, t, n);
        break;
    }
    KT_CLOG(lcCore) << "MainWindow::sendHandle" << msg.kind;
}

void ControlCore::sendCommand(int kind, int p1, int p2, int p3, int p4, int p5)
{
    KT_CLOG(lcCore) << QStringLiteral("①发送数据：") << kind;
    SendPack pack;
    AllData::buildFrame(pack, kind, p1, p2, p3, p4, p5);
    KT_CLOG(lcCore) << pack.data.toHex();
    emit sigDisposeData(AllData::currentLink(), pack);
}

void ControlCore::sendCommandTo(SendType to, int kind, int p1, int p2, int p3, int p4)
{
    SendPack pack;
    AllData::buildFrame(pack, kind, p1, p2, p3, p4, -1);
    KT_CLOG(lcCore) << QStringLiteral("①发送数据：") << to.type << to.addr << pack.data.toHex();
    emit sigDisposeData(to, pack);
}

void ControlCore::notifyResult(QString tag, int kind, int type, int num, int value)
{
    RecordsLock::assertNotHeld("a result notice");
    onMessageHandle(tag, MessageCtl::of(kind, TypeNumCH(quint8(type), quint8(num)), value));
}

void ControlCore::identify(SendType to)
{
    sendCommandTo(to, KindRequest, CmdIdentity);
}

void ControlCore::announceDisconnect(SendType link)
{
    sendCommandTo(link, KindConnectionState, 0);
}

void ControlCore::pushState()
{
    // Without a device the link is empty and the send queue drops these.
    const SendType link = AllData::currentLink();
    sendCommandTo(link, KindModuleState, 0);
    QList<int> outputs;
    for (int channel = Channel::FirstOutput; channel < Channel::Count; ++channel)
        outputs.append(channel);
    sendExternalFirSets(link, outputs);
}

void ControlCore::sendCopy(MessageCtl msg)
{
    // The rows the dialog wrote; device data that replaced them since has
    // taken the copy again.
    const int target = Codec::recordRow(msg.ch2.type, msg.ch2.num);
    const QList<int> written = Channel::isRecord(target) ? AllData::takeUnsentCopy(target) : QList<int>();
    sendHandle(msg);
    // The state records carry an output's FIR type but not its imported
    // coefficients.
    sendExternalFirSets(AllData::currentLink(), written);
}

void ControlCore::sendGroupFirSets(TypeNumCH output)
{
    // The state records carry an output's FIR type but not its imported
    // coefficients: without these the device would run the type on
    // coefficients of its own.
    const int row = Codec::recordRow(output.type, output.num);
    if (!Channel::isOutput(row))
        return;
    sendExternalFirSets(AllData::currentLink(), AllData::membersOrSelf(row));
}

void ControlCore::sendExternalFirSets(const SendType &to, const QList<int> &channels)
{
    for (int channel : channels) {
        if (!Channel::isOutput(channel))
            continue;
        bool external = false;
        {
            RecordsLock lock;
            ChannelData &d = AllData::channelTable[channel];
            external = d.fir.type == FirExternal;
            // A filter of another type uploads nothing.
            if (!external)
                d.firUploadPending = false;
        }
        if (external)
            sendFirSet(to, channelToTypeNum(channel));
    }
}

namespace {

ChannelData *outputRecord(TypeNumCH output)
{
    const int row = Codec::recordRow(output.type, output.num);
    return Channel::isOutput(row) ? &AllData::channelTable[row] : nullptr;
}

} // namespace

void ControlCore::sendFirSet(const SendType &to, TypeNumCH output)
{
    bool held = false;
    {
        RecordsLock lock;
        ChannelData *d = outputRecord(output);
        if (!d)
            return;
        held = Codec::firCoefsHeld(*d);
        // Not the console's own: nothing of it is to be uploaded.
        if (!held)
            d->firUploadPending = false;
    }
    // Coefficients the console does not know are not sent (the device
    // keeps its own); the device is asked for them instead, so the record
    // learns what it runs.
    if (held)
        sendFirUpload(to, output);
    else
        sendFirRequest(to, output);
}

void ControlCore::sendFirRequest(const SendType &to, TypeNumCH output)
{
    {
        RecordsLock lock;
        // A set whose upload is still to come stays the console's: the
        // device answers this request with the set it replaces.
        if (ChannelData *d = outputRecord(output); d && !d->firUploadPending)
            d->firCoefsWritten = false;
    }
    sendCommandTo(to, KindRequest, CmdFir, output.type, output.num);
}

void ControlCore::sendFirUpload(const SendType &to, TypeNumCH output)
{
    {
        // Marked before it is queued: a request already queued is answered
        // with the set this upload replaces.
        RecordsLock lock;
        if (ChannelData *d = outputRecord(output)) {
            d->firCoefsWritten = true;
            d->firUploadPending = false;
        }
    }
    sendCommandTo(to, KindModuleState, KindFirCoefs, output.type, output.num);
}
