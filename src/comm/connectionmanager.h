#pragma once

#include "messagetypes.h"

#include <QObject>
#include <QStringList>

class QTimer;

// The link to the one device the console controls: the connect and
// disconnect toggle, the candidates tried in turn (every serial port the
// system lists, then the device address over UDP), the watchdog that bounds
// an attempt, giving up, and the disconnect. Lives on the GUI thread without
// widgets; the main window drives it and shows what it reports, the
// composition root wires its requests to the protocol core and the worker.
//
// Once a device has identified itself the attempt is over: the candidates not
// yet tried are dropped, so a device that goes silent ends in the failure
// report and the user connects again; the console never moves on to another
// device by itself. While disconnected (after a disconnect or a give-up, until
// the next connect) nothing the device sends counts: AllData::sessionOpen
// says so to the protocol core.
class ConnectionManager : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Disconnected,   // no attempt, no device
        Connecting,     // candidates being tried
        Identified,     // a device answered; its state is on the way
        Connected,      // its state has arrived
    };

    // How long one candidate may take, and how long the link stays open after
    // a disconnect or a give-up so the last frame can leave. Tests shorten them.
    struct Timings
    {
        int watchdogMs = 12000;
        int closeDelayMs = 500;
    };

    static constexpr int SerialBaud = 115200;

    explicit ConnectionManager(QObject *parent = nullptr);

    Timings timings;
    State state() const { return current; }
    // The attempt's watchdog (object name "connectWatchdog").
    QTimer *watchdog() const { return watchdogTimer; }

public slots:
    // The connect button: connects while disconnected, else disconnects.
    void toggle();
    void start();
    void disconnectDevice();

    // From the communication worker: a serial port opened or failed, or its
    // device went away.
    void onDeviceStatus(SendType type, QString status);
    // From the communication worker: a frame got no reply after all its
    // transmissions; from the watchdog: an attempt ran out of time.
    void onWriteTimeout(SendMesStr msg);
    // From the protocol core: the device's status message restarts the
    // watchdog (true, ms); the full state stops it (false).
    void onDetectionTimer(bool state, int ms);
    // From the protocol core: a device identified itself on this connection.
    void onIdentified(SendType link);

signals:
    // Requests to the communication worker and the protocol core.
    void openSerial(QString port, int rate);
    // A serial candidate that did not answer is let go: a device answered
    // over UDP.
    void closeSerial();
    void identify(SendType to);
    void announceDisconnect(SendType link);
    void closeLink();

    // What the window shows.
    void stateChanged(ConnectionManager::State state);
    void attemptStarted();
    void gaveUp();
    void disconnected();
    // The link closed after a disconnect; the window takes input again.
    void closedAfterDisconnect();

private:
    // Starts the attempt on the next candidate; false when none is left.
    bool tryNext();
    void ask(const SendType &candidate);
    // Once the candidate tried now can no longer answer: the next one, or the
    // failure when nothing tried may still answer.
    void moveOn();
    // The serial device on `line` went away.
    void lost(const SendType &line);
    void giveUp();
    void endSession();
    // What an attempt noted of the candidates it tried.
    void forgetCandidates();
    void setState(State state);
    // The delayed close after a disconnect or a give-up.
    void closeNow();

    State current = State::Disconnected;
    QStringList portCandidates;
    QString pendingIp;
    // While connecting: the candidate tried now, the serial port whose open
    // has not been reported yet, and the candidates asked whose request has
    // not timed out, in the order they were asked (a port is asked once it
    // has opened).
    SendType asked;
    SendType opening;
    QList<SendType> awaiting;
    // Serial lines whose device went away during this attempt.
    QList<SendType> lostLines;
    QTimer *watchdogTimer = nullptr;
    QTimer *closeTimer = nullptr;
    bool reopenAfterClose = false;   // a disconnect: the window takes input again
};
