/*
 * Runs sending and receiving as one event-driven state machine. onUpdateWrite starts a frame when
 * resendTimer is idle; while that timer runs, current is in flight, until an acknowledgement, the
 * last timeout or a lost line ends it. Received bytes pass from onReadData into the buffer of
 * their connection and through split, which writes replies, emits messages and compares
 * acknowledgements with current. cutOffTimer runs split again when bytes stop arriving. Without a
 * parser, bytes are passed on unsplit.
 */
#include "communicationexecute.h"

#include "alldata.h"
#include "communicationserialport.h"
#include "communicationsocket.h"
#include "commlog.h"
#include "ownthread.h"
#include "sendqueue.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <limits>

namespace {

// Keeps the receive buffers of different connections apart: type "a" with address "b" gives "a:b",
// and without an address the type alone is the key.
QString connectionKey(const SendType &type)
{
    return type.addr.isEmpty() ? type.type : type.type + QLatin1Char(':') + type.addr;
}

// The deadline of a timer expiring now is the present clock reading in milliseconds. Being
// monotonic, it does not jump when the system time is set.
qint64 monotonicMs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

} // namespace

CommunicationExecute *CommunicationExecute::getInstance()
{
    return processInstance<CommunicationExecute>();
}

CommunicationExecute::CommunicationExecute()
    : CommunicationExecute(SendQueue::process())
{
}

CommunicationExecute::CommunicationExecute(SendQueue &queue)
    : QObject(nullptr), clock(&monotonicMs), queue(queue)
{
    // A coarse timer may fire up to 5 % early: resends and the timeout would
    // come before the device's wait has ended.
    resendTimer = new QTimer(this);
    resendTimer->setSingleShot(true);
    resendTimer->setTimerType(Qt::PreciseTimer);
    connect(resendTimer, &QTimer::timeout, this, &CommunicationExecute::onTimeoutRewrite);
    // Never early: a drain before the cut-off time would find nothing to cut.
    cutOffTimer = new QTimer(this);
    cutOffTimer->setSingleShot(true);
    cutOffTimer->setTimerType(Qt::PreciseTimer);
    connect(cutOffTimer, &QTimer::timeout, this, &CommunicationExecute::onCutOff);
    // The timers are children of this object and exist before the thread starts, so moving the
    // object to a thread takes them along.
    ownThread = startOwnThread(this);
}

CommunicationExecute::~CommunicationExecute()
{
    // Qt timers must be stopped in the thread they live in, so the clean-up is handed over as a
    // function instead of being run directly here.
    stopOwnThread(this, ownThread, [this] {
        resendTimer->stop();
        cutOffTimer->stop();
        delete serialPort;
        serialPort = nullptr;
        delete udpSocket;
        udpSocket = nullptr;
    });
}

SendMesStr CommunicationExecute::dequeue()
{
    return queue.dequeue();
}

void CommunicationExecute::clearQueue()
{
    queue.clear();
}

QList<SendMesStr> CommunicationExecute::pending() const
{
    return queue.pending();
}

QList<SendMesStr> CommunicationExecute::pendingAfter(const QByteArray &message)
{
    return queue.pendingAfter(message);
}

void CommunicationExecute::onUpdateWrite()
{
    // An active timer means a frame still awaits its answer. The notice can be dropped then,
    // because startNext reads the queue again once that frame is acknowledged.
    const bool idle = !resendTimer->isActive();
    KT_CLOG(lcComm) << "准备发送数据" << (idle ? "true" : "false");
    if (!idle)
        return;
    KT_CLOG(lcComm) << "准备发送数据2";
    startNext();
    KT_CLOG(lcComm) << "准备发送数据3" << current.data.toHex();
}

void CommunicationExecute::startNext()
{
    for (;;) {
        current = dequeue();
        triesLeft = Transmissions;
        // An empty frame is what ends the run. Callers arrive with resendTimer stopped or expired,
        // so returning here leaves the sender idle until the next onUpdateWrite.
        if (current.data.isEmpty() || current.type.isEmpty() || current.timeoutMs <= 10) {
            triesLeft = 0;
            return;
        }
        if (lineOpenFor(current))
            break;
        // Its port was closed or went away since it was queued; another port
        // may be open on the line now.
        KT_CLOG(lcComm) << "frame dropped, its line is gone:" << current.addr << current.data.toHex();
    }
    // Counts the first transmission: of 5, 4 remain for onTimeoutRewrite. A frame with a 500 ms
    // wait is thus reported after 5 × 500 = 2500 ms of silence.
    --triesLeft;
    transmit(current);
}

bool CommunicationExecute::lineOpenFor(const SendMesStr &msg) const
{
    // Only serial frames depend on a port opened beforehand; write creates the UDP socket when it
    // is needed.
    if (msg.type != ConnectionKind::Serial)
        return true;
    return serialPort && serialPort->carries(SendType{msg.type, msg.addr});
}

void CommunicationExecute::transmit(const SendMesStr &msg)
{
    KT_CLOG(lcComm) << "检查延时1" << msg.timeoutMs;
    write(msg);
    resendTimer->start(msg.timeoutMs);
}

void CommunicationExecute::write(const SendMesStr &msg)
{
    KT_CLOG(lcComm) << "data.type.prot" << msg.type << msg.data.toHex();
    if (msg.data.isEmpty())
        return;
    if (msg.type == ConnectionKind::Serial) {
        if (serialPort)
            serialPort->write(SendType{msg.type, msg.addr}, msg.data);
    } else if (msg.type == ConnectionKind::Udp) {
        onUdpSocketInit();
        udpSocket->write(SendType{msg.type, msg.addr}, msg.data);
        KT_CLOG(lcComm) << "data.type.prot" << msg.data.size() << msg.addr << msg.type << msg.data.toHex();
    }
}

void CommunicationExecute::onTimeoutRewrite()
{
    KT_CLOG(lcComm) << "重发";
    if (triesLeft > 0) {
        --triesLeft;
        transmit(current);
        return;
    }
    KT_WARN() << "重发超时";
    emit sigWriteTimeout(current);
    // Another line's silence says nothing of the device that answered: its
    // frames stay and go on at once. Otherwise the device is taken for gone.
    // Under the records lock, so a device the core takes meanwhile keeps its
    // first requests.
    RecordsLock lock;
    const SendType device = AllData::deviceLink;
    // An empty deviceLink means no device has been taken yet, so no queued frame is worth keeping.
    // The timer has expired, which leaves the sender idle.
    if (device.isEmpty() || device == SendType{current.type, current.addr}) {
        clearQueue();
        return;
    }
    queue.clearAllBut(device);
    // The records need protecting only while the link is compared and the queue trimmed; startNext
    // goes on to write to a transport, so the lock is released first.
    lock.unlock();
    startNext();
}

// The transport decides whether two addresses mean the same connection, rather than a plain
// comparison here. Without a transport of that kind, nothing counts as an answer.
bool CommunicationExecute::answersCurrent(const SendType &from) const
{
    const SendType to{current.type, current.addr};
    if (to.type == ConnectionKind::Udp)
        return udpSocket && udpSocket->sameConnection(to, from);
    if (to.type == ConnectionKind::Serial)
        return serialPort && serialPort->sameConnection(to, from);
    return false;
}

void CommunicationExecute::onReadData(SendType type, QByteArray data)
{
    if (type.type.isEmpty())
        return;
    ReceiveBuffer &buffer = receiveBuffers[connectionKey(type)];
    buffer.from = type;
    buffer.bytes.append(data);
    if (buffer.bytes.isEmpty())
        return;
    if (!parser) {
        emit sigReadyRead(type, buffer.bytes);
        buffer.bytes.clear();
        return;
    }
    split(buffer);
    scheduleCutOff();
}

void CommunicationExecute::split(ReceiveBuffer &buffer)
{
    // Parser and time are read once, so every frame split in this run is judged by the same
    // function and the same instant.
    const Parser parse = parser;
    const qint64 now = clock.load()();
    QByteArray ackKey, message, reply;
    for (;;) {
        ackKey.clear();
        message.clear();
        reply.clear();
        const int before = buffer.bytes.size();
        const bool more = parse(buffer.bytes, buffer.split, now, ackKey, message, reply);
        // Replies bypass the queue and leave resendTimer alone: they carry no key and no wait, so
        // the frame in flight keeps its own timing.
        if (!reply.isEmpty())
            write(SendMesStr{buffer.from.type, buffer.from.addr, reply, QByteArray(), 0});
        if (!message.isEmpty()) {
            // Noted before any later acknowledgement: the records a message
            // carries predate every frame the device had not acknowledged.
            if (AllData::carriesRecords(message))
                queue.noteReceipt(message);
            emit sigReadyRead(buffer.from, message);
        }
        // startNext replaces current, so a further acknowledgement in the same bytes is compared
        // with the new frame. One read can therefore complete several frames.
        if (!ackKey.isEmpty() && ackKey == current.ack && answersCurrent(buffer.from)) {
            resendTimer->stop();
            startNext();
        }
        // A splitter that reports progress without taking bytes would spin.
        if (!more || buffer.bytes.size() >= before)
            break;
    }
}

// Wakes up when the earliest frame still arriving may be cut off.
void CommunicationExecute::scheduleCutOff()
{
    const qint64 now = clock.load()();
    qint64 next = std::numeric_limits<qint64>::max();
    for (const ReceiveBuffer &buffer : qAsConst(receiveBuffers)) {
        const qint64 due = buffer.split.arrivedAt + FrameSplitState::CutOffMs;
        // At time 1000, buffers due at 1200 and 1350 give next = 1200 and a wait of 200 ms. A due
        // time already reached is left out, as its wait would be zero or negative.
        if (!buffer.bytes.isEmpty() && due > now)
            next = qMin(next, due);
    }
    // The maximum still standing means that no buffer has a cut-off ahead.
    if (next == std::numeric_limits<qint64>::max())
        cutOffTimer->stop();
    else
        cutOffTimer->start(int(next - now));
}

void CommunicationExecute::onCutOff()
{
    if (!parser)
        return;
    // One timer serves all connections, so each buffer with bytes left is split again; the time
    // passed to the parser tells it which frames are overdue.
    for (ReceiveBuffer &buffer : receiveBuffers) {
        if (!buffer.bytes.isEmpty())
            split(buffer);
    }
    scheduleCutOff();
}

void CommunicationExecute::onDeviceInit(QString Port, int Rate)
{
    // The port object is reused for later opens. Connecting its signals only on creation keeps
    // them from being delivered twice.
    if (!serialPort) {
        serialPort = new CommunicationSerialPort(ConnectionKind::Serial);
        connect(serialPort, &KTCommunicationBase::sigReadyRead, this, &CommunicationExecute::onReadData);
        connect(serialPort, &KTCommunicationBase::sigCommunicationError, this, &CommunicationExecute::sigDeviceStatus);
        connect(serialPort, &KTCommunicationBase::sigLinkLost, this, &CommunicationExecute::onSerialLost);
    }
    const bool opened = serialPort->open(Port, Rate);
    KT_CLOG(lcComm) << "测试串口初始化数据" << (opened ? "true" : "false");
    // The port opened before is closed now: what was on its way there is not.
    dropFrameIfLineGone();
    emit sigDeviceStatus(SendType{ConnectionKind::Serial, Port},
                         opened ? QStringLiteral("INIT_DONE") : QStringLiteral("INIT_ERROR"));
}

void CommunicationExecute::onUdpSocketInit()
{
    // write calls this before each UDP frame, so repeated calls must leave the existing socket
    // alone.
    if (udpSocket)
        return;
    udpSocket = new CommunicationSocket(ConnectionKind::Udp);
    connect(udpSocket, &KTCommunicationBase::sigReadyRead, this, &CommunicationExecute::onReadData);
    udpSocket->init();
    connect(udpSocket, &KTCommunicationBase::sigCommunicationError, this, &CommunicationExecute::onUdpSocketError);
    connect(udpSocket, &CommunicationSocket::sigUDPScoketState, this, &CommunicationExecute::sigUDPScoketState);
}

void CommunicationExecute::onUdpSocketError(SendType type, QString error)
{
    emit sigDeviceStatus(type, error);
}

// Leaves current and resendTimer untouched: closeSerial and Close each deal with the frame in
// flight afterwards, one by moving on to the next, the other by stopping.
void CommunicationExecute::deleteSerialPort()
{
    if (!serialPort)
        return;
    serialPort->close();
    delete serialPort;
    serialPort = nullptr;
}

void CommunicationExecute::dropFrameIfLineGone()
{
    // With the timer idle, current may be a frame already finished and must not trigger another
    // start. A UDP frame in flight is unaffected, since lineOpenFor accepts it.
    if (!resendTimer->isActive() || lineOpenFor(current))
        return;
    KT_CLOG(lcComm) << "frame dropped, its line is gone:" << current.addr << current.data.toHex();
    resendTimer->stop();
    startNext();
}

void CommunicationExecute::closeSerial()
{
    deleteSerialPort();
    dropFrameIfLineGone();
}

void CommunicationExecute::onSerialLost(SendType line)
{
    // Runs inside the port's own signal: the port object stays until the
    // next open or close.
    dropFrameIfLineGone();
    emit sigDeviceStatus(line, QStringLiteral("LINK_LOST"));
}

// Ends sending on both kinds of line, in contrast to closeSerial, which keeps the queue going. The
// UDP socket object stays for later use, and the stopped timer lets the next onUpdateWrite start
// afresh.
void CommunicationExecute::Close()
{
    deleteSerialPort();
    clearQueue();
    triesLeft = 0;
    resendTimer->stop();
    // The next broadcast may find another device.
    if (udpSocket)
        udpSocket->forgetBroadcastPeers();
}
