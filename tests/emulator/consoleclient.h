#pragma once

// Plays the console against the device emulator in tests: frames bodies the
// way the console does, splits what comes back with the console's splitter
// and acknowledges the frames the device starts. Every wait is bounded.

#include "alldata.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSerialPort>
#include <QUdpSocket>

class ConsoleClient
{
public:
    virtual ~ConsoleClient() = default;

    // Sends the body in a command frame with the next sequence byte (1..201); returns it.
    quint8 send(const QByteArray &body);
    // Sends the frame with the given sequence byte again, as a resend does.
    void resend(quint8 seq, const QByteArray &body);
    // True once the reply for seq has come; its payload (empty for a bare
    // reply) into *payload.
    bool waitForReply(quint8 seq, QByteArray *payload = nullptr, int timeoutMs = 2000);
    // The body of the next frame the device starts, empty when none came in time.
    QByteArray waitForDeviceMessage(int timeoutMs = 2000);
    // The answer to a request in either answer mode: the reply's payload, or
    // the body of the device frame that follows a bare reply.
    QByteArray request(const QByteArray &body, int timeoutMs = 2000);
    // Takes in what arrives within ms.
    void drain(int ms);

    // Everything received so far, as it came (noise included).
    QByteArray raw() const { return m_raw; }
    int acknowledgementsSent() const { return m_acksSent; }
    QList<QByteArray> deviceMessages() const { return m_deviceMessages; }

protected:
    virtual void write(const QByteArray &bytes) = 0;
    // Waits up to timeoutMs for bytes; false when none came.
    virtual bool read(int timeoutMs, QByteArray &bytes) = 0;

private:
    void pump(int timeoutMs);

    quint8 m_seq = 0;
    QByteArray m_buffer;
    QByteArray m_raw;
    QHash<quint8, QByteArray> m_replies;
    QList<QByteArray> m_deviceMessages;
    int m_acksSent = 0;
};

class UdpConsole : public ConsoleClient
{
public:
    // Talks to device:8080 from a port the system chooses.
    explicit UdpConsole(const QHostAddress &device);

protected:
    void write(const QByteArray &bytes) override;
    bool read(int timeoutMs, QByteArray &bytes) override;

private:
    QUdpSocket m_socket;
    QHostAddress m_device;
};

class SerialConsole : public ConsoleClient
{
public:
    // Opens the port at 115200 8N1; isOpen() tells whether that worked.
    explicit SerialConsole(const QString &portName);
    bool isOpen() const { return m_port.isOpen(); }
    QString errorString() const { return m_port.errorString(); }

protected:
    void write(const QByteArray &bytes) override;
    bool read(int timeoutMs, QByteArray &bytes) override;

private:
    QSerialPort m_port;
};

// The first field in which two device images differ, as text; empty when
// they agree in every field a full state carries (the state image's fields,
// link bytes and groups, preset names, device id and recalled preset).
QString fullStateDifference(const DeviceState &a, const DeviceState &b);
