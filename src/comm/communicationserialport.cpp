#include "communicationserialport.h"

#include "commlog.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

CommunicationSerialPort::CommunicationSerialPort(QString type, QObject *parent)
    : KTCommunicationBase(std::move(type), parent)
{
}

CommunicationSerialPort::~CommunicationSerialPort()
{
    close();
}

bool CommunicationSerialPort::open(const QString &name, int baud)
{
    portName = name;
    if (port) {
        if (port->isOpen())
            port->close();
        port->setPortName(name);
    } else {
        port = new QSerialPort(name);
        connect(port, &QSerialPort::readyRead, this, &CommunicationSerialPort::readData);
        connect(port, &QSerialPort::errorOccurred, this, &CommunicationSerialPort::SerialError);
    }
    // A device that goes while the line is set up closes the port (SerialError):
    // the open failed, it is not a loss of a line that was open.
    opening = true;
    const bool opened = port->open(QIODevice::ReadWrite);
    if (opened)
        setUpLine(baud);
    opening = false;
    return opened && port->isOpen();
}

void CommunicationSerialPort::setUpLine(int baud)
{
    port->setBaudRate(baud, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
}

void CommunicationSerialPort::write(const SendType &to, const QByteArray &data)
{
    if (carries(to))
        port->write(data);
}

bool CommunicationSerialPort::isOpen() const
{
    return port && port->isOpen();
}

bool CommunicationSerialPort::carries(const SendType &to) const
{
    return isOpen() && sameConnection(to, SendType{type, portName});
}

void CommunicationSerialPort::close()
{
    if (!port)
        return;
    // Closing a port that is not open only reports an error.
    if (port->isOpen())
        port->close();
    delete port;
    port = nullptr;
}

void CommunicationSerialPort::readData()
{
    QByteArray bytes;
    while (port && port->bytesAvailable() > 0)
        bytes += port->readAll();
    emit sigReadyRead(SendType{type, portName}, bytes);
}

bool CommunicationSerialPort::deviceGone(QSerialPort::SerialPortError error) const
{
    if (error == QSerialPort::ResourceError)
        return true;
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return false;
#ifdef Q_OS_UNIX
    // A hung-up tty reads nothing and fails every write, and poll() says so.
    pollfd line{int(port->handle()), POLLIN | POLLOUT, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void CommunicationSerialPort::SerialError(QSerialPort::SerialPortError error)
{
    // Every successful open clears the error first: nothing went wrong.
    if (error == QSerialPort::NoError || !port)
        return;
    if (port->isOpen() && deviceGone(error)) {
        // Qt keeps watching a line that has gone, which reads as ready for
        // ever: closed now, within its own signal, as Qt allows; the port
        // object itself is deleted later, outside it.
        KT_WARN() << "serial device gone:" << portName << int(error);
        port->close();
        if (!opening)
            emit sigLinkLost(SendType{type, portName});
        return;
    }
    KT_WARN() << "serial error" << portName << int(error);
    emit sigCommunicationError(SendType{type, portName}, QString::number(int(error)));
}
