#include "phsenddatahandle.h"

#include "communicationexecute.h"
#include "logging.h"
#include "ownthread.h"
#include "sendqueue.h"
#include "udppeers.h"

#include <QCoreApplication>
#include <QThread>

namespace {

constexpr int FrameHeader = 6;   // AD 21 56, sequence, 16-bit length

// Command bytes the queue tells apart.
enum : quint8 {
    CmdGain = 0x01, CmdMute = 0x02, CmdEq = 0x04, CmdComp = 0x05, CmdGate = 0x06,
    CmdDelay = 0x07, CmdPhase = 0x08, CmdRoute = 0x21, CmdGeq = 0xD0, CmdDeq = 0xD1,
    CmdDelayBypass = 0xD3, CmdFir = 0xD4, CmdStorePreset = 0xDA, CmdDeviceId = 0xDC,
    CmdStateImage = 0xE1, CmdModule = 0xF2, CmdRecall = 0xF3, CmdLinkGroup = 0xF9,
    CmdHeartbeat = 0xFA, CmdGenerator = 0xFD, CmdRequest = 0xFF,
};

const QByteArray RecordMarker("\xF0\xF1\xF2", 3);

QByteArray frameBody(const QByteArray &frame)
{
    if (frame.size() <= FrameHeader + 1)
        return QByteArray();
    return frame.mid(FrameHeader, frame.size() - FrameHeader - 1);
}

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

// Key of a module-state frame (F2 00 E1 and records of one module): the
// module's command and the range header of every record. Empty when the
// records hold more than one module (the whole state) or are not readable.
QByteArray moduleKey(const QByteArray &body)
{
    const QByteArray head = body.left(3);
    if (head != QByteArray("\xF2\x00\xE1", 3))
        return QByteArray();
    QByteArray key = head;
    int pos = 3;
    quint8 module = 0;
    while (pos < body.size()) {
        if (body.mid(pos, 3) != RecordMarker)
            return QByteArray();
        const int next = body.indexOf(RecordMarker, pos + 3);
        const QByteArray record = body.mid(pos + 3, next < 0 ? -1 : next - pos - 3);
        if (record.isEmpty())
            return QByteArray();
        const quint8 cmd = quint8(record.at(0));
        if (module != 0 && cmd != module)
            return QByteArray();
        module = cmd;
        const int header = cmd == CmdRoute ? 5 : cmd == CmdLinkGroup ? 1 : 3;
        if (record.size() < 1 + header)
            return QByteArray();
        key += record.left(1 + header);
        pos = next < 0 ? body.size() : next;
    }
    return module != 0 ? key : QByteArray();
}

QByteArray settingKey(const QByteArray &body)
{
    if (body.isEmpty())
        return QByteArray();                        // sets nothing
    const quint8 cmd = quint8(body.at(0));
    if ((cmd == CmdRequest || cmd == CmdModule) && body.size() >= 2 && byteAt(body, 1) == CmdFir)
        return QByteArray();                        // FIR coefficients: every one counts
    if (cmd == CmdModule && body.size() >= 3 && byteAt(body, 1) == 0x00 && byteAt(body, 2) == CmdStateImage)
        return moduleKey(body);
    const int n = addressLength(body);
    return (n > 0 && body.size() >= n) ? body.left(n) : body;
}

} // namespace

PHSendDatahandle *PHSendDatahandle::getInstance()
{
    static PHSendDatahandle *instance = nullptr;
    if (!instance) {
        instance = new PHSendDatahandle;
        connect(instance, &PHSendDatahandle::sigUpdateWrite,
                CommunicationExecute::getInstance(), &CommunicationExecute::onUpdateWrite);
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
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
    const QByteArray body = frameBody(frame);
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
    const QByteArray setting = settingKey(frameBody(frame));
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

    KT_LOG() << "queue" << msg.type << msg.addr << pack.data.toHex();
    queue.enqueue(msg, supersedeKey(type, pack.data));
    emit sigUpdateWrite();
}
