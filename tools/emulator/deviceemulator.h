#pragma once

#include "alldata.h"
#include "devicecommands.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class PseudoTerminal;
class QThread;
class QTimer;
class QUdpSocket;

// A stand-in for the audio processor: the device's side of the protocol over
// UDP port 8080 or a pseudo-terminal, with a parameter model of its own.
//
// It answers every console frame with the reply the console waits for,
// applies every command to its model, stores and recalls whole presets
// (after a recall it sends F1 00 7F so the console fetches the new state, as
// the device does), answers the requests (identity, full state, FIR
// coefficients, the last held back on demand), counts and logs the console's acknowledgements
// of the frames it starts itself, and sends level reports, status messages,
// EQ records and device records when asked.
//
// Threads: the emulator creates its own QThread, moves itself there and does
// all its I/O on it. Every public function may be called from any thread.
// model(), the counters, log(), receivedBodies() and the option setters only
// take the emulator's own lock and may be called anywhere. The others
// (start*, send*, setModel, editModel, setLevelInterval,
// releaseFirAnswers) run on the
// emulator's thread and return when done: never call them while holding
// AllData::recordsMutex (RecordsLock), which that thread takes inside the
// codec. Call stop() and the destructor from outside the emulator's thread.
// Signals are emitted on the emulator's thread; connect with a queued
// connection (or poll the counters with QTRY_*) from a test thread.
//
// Typical use in a test:
//     DeviceEmulator emu;
//     QVERIFY(emu.startUdp(QHostAddress("127.0.0.30")));
//     ... the console talks to 127.0.0.30:8080 ...
//     QTRY_VERIFY_WITH_TIMEOUT(emu.framesReceived() >= 3, 2000);
//     QCOMPARE(emu.model().channelTable[0].gain, quint8(90));
class DeviceEmulator : public QObject
{
    Q_OBJECT

public:
    // Where the answer to a request (identity, full state, coefficients)
    // travels: in the payload of the reply frame FD 32 E2 s N ... sum, or in
    // a frame of the device's own (AD 21 56 ...) after a bare reply FD 32 E2 s 00 00.
    enum class AnswerMode { InReply, InDeviceFrame };

    static constexpr quint16 DevicePort = 8080;

    // Starts the thread; the model starts as DeviceCommands::startState().
    // No parent: the emulator moves itself to its thread.
    DeviceEmulator();
    // stop(), then gone.
    ~DeviceEmulator() override;

    // Listens on `address`:`port` (UDP, no address sharing) and answers each
    // datagram's sender. False when the port cannot be bound or UDP was
    // started already. UDP and the pseudo-terminal may both run.
    bool startUdp(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = DevicePort);
    // Creates a pseudo-terminal and serves its master side; returns the path
    // the console opens as its serial port, empty on failure or when one is
    // served already.
    QString startPty();
    // The pseudo-terminal goes away, as a USB serial adapter pulled out: the
    // console's end of the line hangs up. startPty() serves a new one.
    void closePty();
    // Closes the transports, stops the timers and joins the thread. Final:
    // the emulator does not start again. The model stays readable.
    void stop();

    // --- options (take effect with the next frame) ---
    void setVariant(char variant);          // 'H' (4 x 8, default) or 'F' (3 x 6)
    void setAnswerMode(AnswerMode mode);    // default InReply
    // Every n-th frame received (1-based count; 0 = none) is dropped: not
    // applied, not answered.
    void setDropEvery(int n);
    // The first frame received from now on whose body starts with
    // `bodyStart` (command byte first) is dropped: not applied, not
    // answered. Once; an empty `bodyStart` cancels a drop not yet done.
    void setDropOnce(const QByteArray &bodyStart);
    // Frames are still received and applied, but nothing at all is sent.
    void setSilent(bool silent);
    // A few bytes of noise go out in front of every frame sent.
    void setGarbage(bool garbage);
    // Level reports every `ms` milliseconds to the latest console (0 = off).
    void setLevelInterval(int ms);
    // While on, the answer to a coefficient request (FF D4 t i) is built
    // from the model as the request arrives but held back: the request gets
    // its bare reply, the answer waits for releaseFirAnswers().
    void setHoldFirAnswers(bool hold);
    // Sends the answers held so far, oldest first, each in a frame of the
    // device's own to the console that asked; returns how many went.
    int releaseFirAnswers();
    int heldFirAnswers() const { return m_heldCount.load(); }

    // --- messages the device starts; to the console heard from last ---
    // Each returns false when no console has spoken yet or the emulator is
    // silent or stopped.
    bool sendStatus(quint8 code);           // F1 00 code (7E or 7F)
    bool sendEqRecords(int row);            // F2 04 and the EQ records of channel row 0..11
    bool sendDeviceRecords(const QByteArray &records);     // F2 FB and the records
    bool sendLevelReport();                 // one F2 F5 report now
    bool sendMessage(const QByteArray &body);              // any body in a device frame

    // --- the model ---
    DeviceState model() const;              // a consistent copy
    void setModel(const DeviceState &state);
    // Runs `edit` on the model on the emulator's thread, between frames.
    void editModel(const std::function<void(DeviceState &)> &edit);

    // --- what happened ---
    // Command frames received, dropped ones too. A frame is counted once it
    // is applied and before it is answered: after its reply, the count and
    // the model show it.
    int framesReceived() const { return m_framesReceived.load(); }
    int acknowledgements() const { return m_acks.load(); }          // replies to the device's frames
    // The latest bodies (dropped ones too) and log lines, oldest first.
    QList<QByteArray> receivedBodies() const;
    QStringList log() const;
    QString ptyPath() const;

signals:
    // After a command frame was handled (applied and answered, or dropped).
    void sigFrameReceived(QByteArray body, bool dropped);
    // The console acknowledged the device frame with this sequence byte.
    void sigAcknowledged(quint8 seq);
    // One line per frame received ("recv <hex>", with " dropped" or, for a
    // body the device does not take, " ignored") and sent ("send <hex>",
    // noise included), bytes in lower-case hexadecimal; also a line when a
    // transport cannot be opened ("udp ..." or "pty ...").
    void sigLog(QString line);

private:
    struct Peer
    {
        bool serial = false;
        QHostAddress address;
        quint16 port = 0;
        QString key() const;
    };

    static constexpr int kMaxKept = 10000;     // log lines and bodies kept

    // Runs f on the emulator's thread and returns its result.
    template <typename F>
    auto onThread(F f) -> decltype(f());

    bool bindUdp(const QHostAddress &address, quint16 port);
    QString openPty();
    void shutDown(QThread *handBackTo);
    void onUdpReadyRead();
    void onPtyReadyRead(const QByteArray &bytes);
    void receive(const Peer &peer, const QByteArray &bytes);
    void handleFrame(const Peer &peer, const QByteArray &body, const QByteArray &ackReply);
    bool sendDeviceFrame(const Peer &peer, const QByteArray &body);
    bool sendToConsole(const QByteArray &body);
    bool writeTo(const Peer &peer, const QByteArray &frame);
    void applyLevelInterval(int ms);
    void onLevelTick();
    void publish();
    void addLog(const QString &line);

    QThread *m_thread = nullptr;

    // Emulator thread only.
    DeviceCommands::Memory m_memory;
    QUdpSocket *m_udp = nullptr;
    PseudoTerminal *m_pty = nullptr;
    QTimer *m_levelTimer = nullptr;
    QHash<QString, QByteArray> m_buffers;
    QList<QPair<Peer, QByteArray>> m_heldAnswers;
    Peer m_console;
    bool m_hasConsole = false;
    quint8 m_deviceSeq = 0;
    quint32 m_levelTick = 0;
    int m_frameCount = 0;

    // Options, set from any thread.
    std::atomic<char> m_variant{'H'};
    std::atomic<bool> m_answerInReply{true};
    std::atomic<int> m_dropEvery{0};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_garbage{false};
    std::atomic<bool> m_holdFirAnswers{false};

    // Published for other threads.
    std::atomic<int> m_framesReceived{0};
    std::atomic<int> m_acks{0};
    std::atomic<int> m_heldCount{0};
    mutable QMutex m_mutex;         // guards the members below; nothing else is locked while held
    DeviceState m_published;
    QList<QByteArray> m_bodies;
    QStringList m_log;
    QString m_ptyPath;
    QByteArray m_dropOnce;          // the start of the body to drop next; empty: none
};
