#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// A byte carrier to the device. It knows nothing of frames: it writes what it
// is given and hands up every batch of received bytes with the connection
// they came from. Created, driven and deleted on the communication worker's
// thread.
class KTCommunicationBase : public QObject
{
    Q_OBJECT
public:
    KTCommunicationBase(QString type, QObject *parent = nullptr);

    QString type;   // "UDPSOCKET_PORT" or "SERIAL_PORT"

    virtual void write(const SendType &to, const QByteArray &data) = 0;
    // True when bytes heard from `from` answer what was sent to `to`.
    virtual bool sameConnection(const SendType &to, const SendType &from) const;

signals:
    void sigReadyRead(SendType type, QByteArray data);
    void sigCommunicationError(SendType type, QString error);
    // The device of this connection went away (a serial adapter pulled, a
    // device switched off); the transport has closed the connection. Once.
    void sigLinkLost(SendType type);

public slots:
    // Closes and deletes the underlying device.
    virtual void close() = 0;
};
