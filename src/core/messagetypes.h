#pragma once

#include "channeladdress.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// The change notice that travels with a message tag between the pages,
// the main window and the protocol core. It carries no parameter value:
// the sender writes the value into the records first.
struct MessageCtl
{
    quint16 kind = 0;
    TypeNumCH ch;
    qint32 value = -1;
    TypeNumCH ch2;
    QList<TypeNumCH> chList;

    // A notice of `kind` about ch; value and ch2 as the kind needs them.
    static MessageCtl of(int kind, TypeNumCH ch, int value = -1, TypeNumCH ch2 = TypeNumCH())
    {
        MessageCtl msg;
        msg.kind = quint16(kind);
        msg.ch = ch;
        msg.value = value;
        msg.ch2 = ch2;
        return msg;
    }
};
Q_DECLARE_METATYPE(MessageCtl)

// Connection kind and peer: "UDPSOCKET_PORT" + IPv4 text, or "SERIAL_PORT" + port name.
struct SendType
{
    QString type;
    QString addr;

    bool isEmpty() const { return type.isEmpty() && addr.isEmpty(); }
    friend bool operator==(const SendType &a, const SendType &b) { return a.type == b.type && a.addr == b.addr; }
    friend bool operator!=(const SendType &a, const SendType &b) { return !(a == b); }
};
Q_DECLARE_METATYPE(SendType)

// One complete frame and the four-byte reply key that completes it.
struct SendPack
{
    QByteArray data;
    QByteArray ack;
};
Q_DECLARE_METATYPE(SendPack)

// One queued frame with its wait per transmission.
struct SendMesStr
{
    QString type;
    QString addr;
    QByteArray data;
    QByteArray ack;
    qint32 timeoutMs = 0;
};
Q_DECLARE_METATYPE(SendMesStr)

// Registered for compatibility; no signal carries it.
struct ComData
{
    QByteArray first;
    QByteArray second;
};
Q_DECLARE_METATYPE(ComData)

namespace ConnectionKind {
inline const QString Udp = QStringLiteral("UDPSOCKET_PORT");
inline const QString Serial = QStringLiteral("SERIAL_PORT");
}

// Message tags. Receivers match by substring ("UI_", "UI_EQ", "LINK_"), so a
// new tag must not contain another tag's text unless it is meant to match it.
namespace Tag {
inline const QString Gain = QStringLiteral("UI_GAIN");
inline const QString Delay = QStringLiteral("UI_DELAY");
inline const QString Peq = QStringLiteral("UI_PEQ");
inline const QString Geq = QStringLiteral("UI_GEQ");
inline const QString Deq = QStringLiteral("UI_DEQ");
inline const QString EqPeqIn = QStringLiteral("UI_EQ_PEQ_IN");
inline const QString EqPeqAux = QStringLiteral("UI_EQ_PEQ_AUX");
inline const QString EqGeq = QStringLiteral("UI_EQ_GEQ");
inline const QString EqDeq = QStringLiteral("UI_EQ_DEQ");
inline const QString Fir = QStringLiteral("UI_FIR");
inline const QString SendFir = QStringLiteral("UI_SENDFIR");
inline const QString Matrix = QStringLiteral("UI_MATRIX");
inline const QString Copy = QStringLiteral("UI_COPY");
inline const QString Link = QStringLiteral("UI_LINK");
inline const QString Signal = QStringLiteral("UI_SIGNAL");
inline const QString CompGate = QStringLiteral("UI_COMP_GATE");
inline const QString CallMode = QStringLiteral("UI_CALL_MODE");
inline const QString LoadMode = QStringLiteral("UI_LODAMODE");
inline const QString Device = QStringLiteral("UI_DEVICE");
inline const QString LinkGain = QStringLiteral("LINK_GAIN");
inline const QString LinkDelay = QStringLiteral("LINK_DELAY");
inline const QString RecvData = QStringLiteral("RECV_DATA");
inline const QString RecvEqReset = QStringLiteral("RECV_EQRESET");
}

// Registers the types that cross threads by queued signals; call before any
// queued connection is made.
void registerSharedTypes();
