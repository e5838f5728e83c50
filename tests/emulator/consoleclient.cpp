/*
 * Turns calls for a command, a reply or a device message into framed bytes over whichever
 * transport a subclass provides through write() and read(). Bytes travel from read() into pump(),
 * which splits them into replies kept by sequence byte and device messages kept in order of
 * arrival. Nothing runs in the background, so data is taken in and acknowledged only while one of
 * the waiting methods is pumping. A final free function compares two device images for the tests.
 */
#include "consoleclient.h"

#include "carriedstate.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>

quint8 ConsoleClient::send(const QByteArray &body)
{
    // Counts 200, 201, 1, so 0 is never handed out and callers can use it to mean failure.
    m_seq = m_seq > 200 ? 1 : quint8(m_seq + 1);
    resend(m_seq, body);
    return m_seq;
}

void ConsoleClient::resend(quint8 seq, const QByteArray &body)
{
    write(AllData::commandFrame(seq, body));
}

void ConsoleClient::pump(int timeoutMs)
{
    QByteArray bytes;
    if (!read(timeoutMs, bytes))
        return;
    m_raw += bytes;
    // The buffer outlives the call, so a frame split over two reads can be completed by a later
    // one.
    m_buffer += bytes;
    QByteArray ack, message, reply;
    while (AllData::parseFrame(m_buffer, ack, message, reply)) {
        if (!ack.isEmpty())
            m_replies.insert(quint8(ack.at(3)), message);
        else if (!message.isEmpty())
            m_deviceMessages.append(message);
        if (!reply.isEmpty()) {
            write(reply);
            ++m_acksSent;
        }
        // The branches above go by which array is filled, so all three must be empty before the
        // next frame.
        ack.clear();
        message.clear();
        reply.clear();
    }
}

bool ConsoleClient::waitForReply(quint8 seq, QByteArray *payload, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_replies.contains(seq) && clock.elapsed() < timeoutMs)
        pump(int(timeoutMs - clock.elapsed()));
    if (!m_replies.contains(seq))
        return false;
    // Taking the reply out means a second wait for the same sequence byte needs a new reply, for
    // instance after resend().
    const QByteArray p = m_replies.take(seq);
    if (payload)
        *payload = p;
    return true;
}

QByteArray ConsoleClient::waitForDeviceMessage(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_deviceMessages.isEmpty() && clock.elapsed() < timeoutMs)
        pump(int(timeoutMs - clock.elapsed()));
    return m_deviceMessages.isEmpty() ? QByteArray() : m_deviceMessages.takeFirst();
}

QByteArray ConsoleClient::request(const QByteArray &body, int timeoutMs)
{
    QByteArray payload;
    if (!waitForReply(send(body), &payload, timeoutMs))
        return QByteArray();
    // The second wait gets the full timeout again and takes the oldest queued message, so earlier
    // device messages must be collected before a request.
    return payload.isEmpty() ? waitForDeviceMessage(timeoutMs) : payload;
}

void ConsoleClient::drain(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        pump(int(ms - clock.elapsed()));
}

UdpConsole::UdpConsole(const QHostAddress &device) : m_device(device)
{
    m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
}

void UdpConsole::write(const QByteArray &bytes)
{
    // Datagrams of at most 1000 bytes, as the console's transport sends.
    for (int at = 0; at < bytes.size(); at += 1000)
        m_socket.writeDatagram(bytes.mid(at, 1000), m_device, 8080);
}

bool UdpConsole::read(int timeoutMs, QByteArray &bytes)
{
    // Qt takes a negative timeout as no limit, so a remainder that has just run out is raised to 1
    // ms.
    if (!m_socket.hasPendingDatagrams() && !m_socket.waitForReadyRead(qMax(timeoutMs, 1)))
        return false;
    while (m_socket.hasPendingDatagrams())
        bytes += m_socket.receiveDatagram().data();
    return !bytes.isEmpty();
}

SerialConsole::SerialConsole(const QString &portName)
{
    m_port.setPortName(portName);
    if (m_port.open(QIODevice::ReadWrite)) {
        m_port.setBaudRate(QSerialPort::Baud115200);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    }
}

void SerialConsole::write(const QByteArray &bytes)
{
    m_port.write(bytes);
    // Without a running event loop the port's write buffer is sent only while something waits on
    // it.
    m_port.waitForBytesWritten(1000);
}

bool SerialConsole::read(int timeoutMs, QByteArray &bytes)
{
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(qMax(timeoutMs, 1)))
        return false;
    bytes += m_port.readAll();
    return !bytes.isEmpty();
}

QString fullStateDifference(const DeviceState &a, const DeviceState &b)
{
    const QString image = difference(a, b);
    if (!image.isEmpty())
        return image;
    for (int r = 0; r < Channel::Count; ++r) {
        if (a.channelTable[r].linkByte != b.channelTable[r].linkByte)
            return QStringLiteral("link byte of row %1").arg(r);
    }
    // Both lists have 32 entries, so preset name 2 is reported before link group 3.
    for (int g = 0; g < 32; ++g) {
        if (a.linkGroups[g] != b.linkGroups[g])
            return QStringLiteral("link group %1").arg(g);
        if (a.presetNames[g] != b.presetNames[g])
            return QStringLiteral("preset name %1: %2 / %3").arg(g).arg(a.presetNames[g], b.presetNames[g]);
    }
    if (a.deviceId != b.deviceId)
        return QStringLiteral("device id %1 / %2").arg(a.deviceId).arg(b.deviceId);
    if (a.recallPreset != b.recallPreset)
        return QStringLiteral("recalled preset %1 / %2").arg(a.recallPreset).arg(b.recallPreset);
    return QString();
}
