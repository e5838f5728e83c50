#pragma once

#include "ktcommunicationbase.h"

#include <QSerialPort>

// A serial line to the device; opened at the rate the caller asks with 8 data
// bits, no parity, one stop bit and no flow control.
class CommunicationSerialPort : public KTCommunicationBase
{
    Q_OBJECT
public:
    explicit CommunicationSerialPort(QString type = ConnectionKind::Serial, QObject *parent = nullptr);
    ~CommunicationSerialPort() override;

    // (Re)opens the named port read-write; false when it cannot be opened or
    // its device went while the line was set up.
    bool open(const QString &name, int baud);
    // Writes to the open port when it is the one `to` names: a frame for a
    // port closed since must not reach the device now on the line.
    void write(const SendType &to, const QByteArray &data) override;
    bool isOpen() const;
    // True when `to` is the port open now.
    bool carries(const SendType &to) const;

    QString portName;   // the name given to the latest open

public slots:
    void close() override;
    void readData();
    void SerialError(QSerialPort::SerialPortError error);

protected:
    // Sets the open port's rate and 8N1 without flow control.
    virtual void setUpLine(int baud);

private:
    // True when the error says the line is gone for good: a resource error,
    // or a read or write error of a line that has hung up.
    bool deviceGone(QSerialPort::SerialPortError error) const;

    QSerialPort *port = nullptr;
    bool opening = false;
};
