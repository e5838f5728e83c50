#include "phsenddatahandle.h"

#include "alldata.h"
#include "communicationexecute.h"
#include "commlog.h"
#include "ownthread.h"
#include "sendqueue.h"
#include "udppeers.h"


namespace {

constexpr int FrameHeader = AllData::FrameHeaderSize;

quint8 byteAt(const QByteArray &bytes, int i)
{
    return i < bytes.size() ? quint8(bytes.at(i)) : 0;
}

// How many leading body bytes name what an ordinary command sets (command,
// sub-command, channel or channels, band); 0 when only an identical body sets
// the same thing.
int addressLength(const QByteArray &body)
{
    const quint8 sub = byteAt(body, 1);
    switch (quint8(body.at(0))) {
    case CmdGain: case CmdMute: case CmdDelay: case CmdPhase: case CmdDelayBypass:
        return 3;                                   // cmd t i
    case CmdRoute:
        return 5;                                   // cmd t i t2 i2
    case CmdComp: case CmdGate:
        return 4;                                   // cmd sub t i
    case CmdDeq:
        return 5;                                   // cmd sub t i band
    case CmdGeq:
        return sub == 1 ? 4 : sub == 2 ? 5 : 0;     // bypass: t i; band: t i b
    case CmdEq:
        return (sub >= 1 && sub <= 5) ? 4 : (sub == 6 || sub == 7) ? 5 : 0;
    case CmdFir:
        return (sub >= 1 && sub <= 6) ? 4 : 0;      // parameter s of output t i
    case CmdGenerator: case CmdStorePreset: case CmdRecall:
        return 2;                                   // generator setting, preset slot
    case CmdDeviceId: case CmdHeartbeat:
        return 1;
    default:
        return 0;
    }
}

// Key of a module-state frame (F2 00 E1 and the records of one module): the
// module's command and the range header of every record. Empty when the
// records hold more than one module (the whole state) or cannot be read.
QByteArray moduleKey(const QByteArray &body)
{
    static const QByteArray marker = QByteArray::fromRawData("\xF0\xF1\xF2", 3);
    QByteArray key = body.left(3);
    QByteArray records = body.mid(3);
    if (!records.startsWith(marker))
        return QByteArray();
    quint8 module = 0;
    for (QByteArray record = AllData::nextRecord(records); !record.isEmpty(); record = AllData::nextRecord(records)) {
        const quint8 cmd = quint8(record.at(0));
        if (module != 0 && cmd != module)
            return QByteArray();
        module = cmd;
        const int header = cmd == CmdRoute ? 5 : cmd == CmdLinkGroup ? 1 : 3;
        if (record.size() < 1 + header)
            return QByteArray();
        key += record.left(1 + header);
    }
    // Two markers back to back end the walk early: not a module state then.
    if (module == 0 || records.contains(marker))
        return QByteArray();
    return key;
}

QByteArray settingKey(const QByteArray &body)
{
    if (body.isEmpty())
        return QByteArray();                        // sets nothing
    const quint8 cmd = quint8(body.at(0));
    if ((cmd == CmdRequest || cmd == CmdModuleState) && body.size() >= 2 && byteAt(body, 1) == CmdFir)
        return QByteArray();                        // FIR coefficients: every one counts
    if (cmd == CmdModuleState && body.size() >= 3 && byteAt(body, 1) == 0x00 && byteAt(body, 2) == CmdImage)
        return moduleKey(body);
    const int n = addressLength(body);
    return (n > 0 && body.size() >= n) ? body.left(n) : body;
}

} // namespace

PHSendDatahandle *PHSendDatahandle::getInstance()
{
    bool created = false;
    PHSendDatahandle *instance = processInstance<PHSendDatahandle>(&created);
    if (created) {
        connect(instance, &PHSendDatahandle::sigUpdateWrite,
                CommunicationExecute::getInstance(), &CommunicationExecute::onUpdateWrite);
    }
    return instance;
}

PHSendDatahandle::PHSendDatahandle()
    : PHSendDatahandle(SendQueue::process())
{
}

PHSendDatahandle::PHSendDatahandle(SendQueue &queue)
    : QObject(nullptr), queue(queue)
{
    ownThread = startOwnThread(this);
}

PHSendDatahandle::~PHSendDatahandle()
{
    stopOwnThread(this, ownThread, nullptr);
}

int PHSendDatahandle::waitTime(const QByteArray &frame)
{
    if (frame.size() <= 8)
        return 500;
    const QByteArray body = AllData::commandBody(frame);
    if (body.startsWith(QByteArray("\xFF\xF2\x00", 3)))
        return 2500;                                // full-state request
    if (body.startsWith('\xF3'))
        return 1000;                                // preset recall
    if (body.startsWith(QByteArray("\xFF\xF8", 2)))
        return 100;
    return 500;
}

QByteArray PHSendDatahandle::supersedeKey(const SendType &type, const QByteArray &frame)
{
    const QByteArray setting = settingKey(AllData::commandBody(frame));
    if (setting.isEmpty())
        return QByteArray();
    QString addr = type.addr;
    if (type.type == ConnectionKind::Udp)
        addr = UdpPeers::normalized(addr);
    return type.type.toUtf8() + '\x1f' + addr.toUtf8() + '\x1f' + setting;
}

void PHSendDatahandle::onDisposeData(SendType type, SendPack pack)
{
    if (pack.data.size() <= FrameHeader || type.type.isEmpty())
        return;

    SendMesStr msg;
    msg.type = type.type;
    msg.addr = type.addr;
    msg.data = pack.data;
    msg.ack = pack.ack;
    msg.timeoutMs = waitTime(pack.data);

    KT_CLOG(lcComm) << "queue" << msg.type << msg.addr << pack.data.toHex();
    queue.enqueue(msg, supersedeKey(type, pack.data));
    emit sigUpdateWrite();
}
