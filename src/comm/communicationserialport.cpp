#include "communicationserialport.h"

#include "commlog.h"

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
    if (!port->open(QIODevice::ReadWrite))
        return false;
    port->setBaudRate(baud, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void CommunicationSerialPort::write(const SendType &to, const QByteArray &data)
{
    Q_UNUSED(to)
    if (port && port->isOpen())
        port->write(data);
}

bool CommunicationSerialPort::isOpen() const
{
    return port && port->isOpen();
}

void CommunicationSerialPort::close()
{
    if (!port)
        return;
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

void CommunicationSerialPort::SerialError(QSerialPort::SerialPortError error)
{
    KT_WARN() << "serial error" << portName << int(error);
    emit sigCommunicationError(SendType{type, portName}, QString::number(int(error)));
}
