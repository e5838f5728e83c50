#include "communicationexecute.h"

#include "communicationserialport.h"
#include "communicationsocket.h"
#include "commlog.h"
#include "ownthread.h"
#include "sendqueue.h"

#include <QTimer>

namespace {

QString connectionKey(const SendType &type)
{
    return type.addr.isEmpty() ? type.type : type.type + QLatin1Char(':') + type.addr;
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
    : QObject(nullptr), queue(queue)
{
    resendTimer = new QTimer(this);
    resendTimer->setSingleShot(true);
    connect(resendTimer, &QTimer::timeout, this, &CommunicationExecute::onTimeoutRewrite);
    ownThread = startOwnThread(this);
}

CommunicationExecute::~CommunicationExecute()
{
    stopOwnThread(this, ownThread, [this] {
        resendTimer->stop();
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

void CommunicationExecute::onUpdateWrite()
{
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
    current = dequeue();
    triesLeft = Transmissions;
    if (current.data.isEmpty() || current.type.isEmpty() || current.timeoutMs <= 10) {
        triesLeft = 0;
        return;
    }
    --triesLeft;
    transmit(current);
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
    KT_LOG() << "重发超时";
    emit sigWriteTimeout(current);
    clearQueue();
}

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
    const QString key = connectionKey(type);
    QByteArray buffer = receiveBuffers.take(key) + data;
    if (buffer.isEmpty())
        return;
    const Parser split = parser;
    if (!split) {
        emit sigReadyRead(type, buffer);
        return;
    }

    QByteArray ackKey, message, reply;
    for (;;) {
        ackKey.clear();
        message.clear();
        reply.clear();
        const int before = buffer.size();
        const bool more = split(buffer, ackKey, message, reply);
        if (!reply.isEmpty())
            write(SendMesStr{type.type, type.addr, reply, QByteArray(), 0});
        if (!message.isEmpty())
            emit sigReadyRead(type, message);
        if (!ackKey.isEmpty() && ackKey == current.ack && answersCurrent(type)) {
            resendTimer->stop();
            startNext();
        }
        // A splitter that reports progress without taking bytes would spin.
        if (!more || buffer.size() >= before)
            break;
    }
    if (!buffer.isEmpty())
        receiveBuffers.insert(key, buffer);
}

void CommunicationExecute::onDeviceInit(QString Port, int Rate)
{
    if (!serialPort) {
        serialPort = new CommunicationSerialPort(ConnectionKind::Serial);
        connect(serialPort, &KTCommunicationBase::sigReadyRead, this, &CommunicationExecute::onReadData);
        connect(serialPort, &KTCommunicationBase::sigCommunicationError, this, &CommunicationExecute::sigDeviceStatus);
    }
    const bool opened = serialPort->open(Port, Rate);
    KT_LOG() << "测试串口初始化数据" << (opened ? "true" : "false");
    emit sigDeviceStatus(SendType{ConnectionKind::Serial, Port},
                         opened ? QStringLiteral("INIT_DONE") : QStringLiteral("INIT_ERROR"));
}

void CommunicationExecute::onUdpSocketInit()
{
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

void CommunicationExecute::Close()
{
    if (serialPort) {
        serialPort->close();
        delete serialPort;
        serialPort = nullptr;
    }
    clearQueue();
    triesLeft = 0;
    resendTimer->stop();
    // The next broadcast may find another device.
    if (udpSocket)
        udpSocket->forgetBroadcastPeers();
}
