#pragma once

#include "messagetypes.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// Traces of the protocol core, one or more lines per notice and device
// message ("console.core"): off by default, on with
// QT_LOGGING_RULES="console.core.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCore)

class QThread;
class QTimer;

// The protocol core: turns page notices into device commands, carries
// changes across link groups, decodes device messages into the records and
// runs the heartbeat. Lives on a thread of its own, created by the
// constructor; every slot runs there, one call at a time.
class ControlCore : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultHeartIntervalMs = 2000;
    static constexpr int DefaultFirRequestDelayMs = 500;
    // F2 F5 without its two command bytes: twelve levels and twenty words.
    static constexpr int LevelReportSize = 12 + 2 * 20;

    explicit ControlCore(QObject *parent = nullptr);
    ~ControlCore() override;

    // Stops the pending timers, ends the core's thread and hands the core to
    // the calling thread, so it can be destroyed there; the destructor does
    // it too. The program never calls it (the core lives until the process
    // ends); tests and tools do, for an orderly exit.
    void stopThread();

    // The frames the device takes after it sent the message given (whole,
    // command byte first), in order; called on the core's thread. Set once,
    // before any connection is opened.
    using PendingFrames = std::function<QList<SendMesStr>(const QByteArray &message)>;
    void setPendingFrames(PendingFrames source) { pendingFrames = std::move(source); }

    // Timing, settable before the timers start (tests shorten them).
    void setHeartInterval(int ms) { heartIntervalMs = ms; }
    void setFirRequestDelay(int ms) { firRequestDelayMs = ms; }

    // Operations of the core's thread; public so they can be driven there
    // directly.
    void sendHandle(MessageCtl msg);
    void sendCommand(int kind, int p1 = -1, int p2 = -1, int p3 = -1, int p4 = -1, int p5 = -1);
    void sendCommandTo(SendType to, int kind, int p1 = -1, int p2 = -1, int p3 = -1, int p4 = -1);
    void notifyResult(QString tag, int kind, int type, int num, int value);

    // A channel copy (the target in ch2): the whole state, then the FIR
    // coefficients of the outputs it went over.
    void sendCopy(MessageCtl msg);
    // sendExternalFirSets for the output and its group members (after a FIR
    // write on it).
    void sendGroupFirSets(TypeNumCH output);
    // sendFirSet for each of the channels that is an output whose FIR runs
    // on imported coefficients.
    void sendExternalFirSets(const SendType &to, const QList<int> &channels);
    // One output's coefficients after its record was written: the upload
    // built from the record when the records hold its set, else a request
    // for the device's.
    void sendFirSet(const SendType &to, TypeNumCH output);
    // One output's coefficient request (FF D4) and upload (F2 D4): the
    // request opens a new round, after which an upload marks the device's
    // answer to it as older than the output's record.
    void sendFirRequest(const SendType &to, TypeNumCH output);
    void sendFirUpload(const SendType &to, TypeNumCH output);

    void copyToLinkGroup(MessageCtl msg);
    static QString linkNoticeTag(QString send);
    void sendModuleState(MessageCtl msg);

    // An identity (the bytes after F7) from `from`: it becomes the device
    // while a session is open; otherwise nothing happens.
    void onIdentity(const SendType &from, const QByteArray &data);

    // Stores the bytes after F2 F5. A report shorter than LevelReportSize is
    // dropped whole (false); a longer one is read as far as the layout goes.
    bool applyLevelReport(QByteArray report);

signals:
    void sigDisposeData(SendType, SendPack);
    void sigMessageData(QString, MessageCtl);
    void sigDataChange(QString, MessageCtl);
    void sigTimerHintDialog(int);
    void sigConnectIconState(bool);
    void sigDetectionTimer(bool, int);
    void sigModeChange();
    // A device identified itself on this connection and became the device.
    void sigIdentified(SendType link);

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    void onReadyRead(SendType type, QByteArray data);
    void onTimeoutHeart();
    void StartHeart();

    // The requests of the connection and of the project files: the identify
    // request to a candidate, the disconnect notice to the device that
    // leaves, and the whole state (then the coefficients of every external
    // FIR filter) to the connected device.
    void identify(SendType to);
    void announceDisconnect(SendType link);
    void pushState();

private:
    void onStatusMessage(const SendType &from, const QByteArray &data);
    void onStateMessage(const SendType &from, const QByteArray &data, const QList<QByteArray> &onTheirWay);
    void onFullState(const SendType &from, const QByteArray &data, const QList<QByteArray> &onTheirWay);
    QList<QByteArray> commandsOnTheirWay(const SendType &to, const QByteArray &message) const;
    static void applyRecordsBefore(QByteArray records, const QList<QByteArray> &onTheirWay);
    static void applyPartBefore(QByteArray records, const QList<QByteArray> &onTheirWay);
    void onFirCoefficients(const QByteArray &data);
    void requestFirCoefficients(const SendType &from, const QList<TypeNumCH> &outputs);

    PendingFrames pendingFrames;
    QTimer *heartTimer = nullptr;
    QThread *coreThread = nullptr;
    std::atomic<int> heartIntervalMs{DefaultHeartIntervalMs};
    std::atomic<int> firRequestDelayMs{DefaultFirRequestDelayMs};
};
