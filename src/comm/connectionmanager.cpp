#include "connectionmanager.h"

#include "alldata.h"
#include "commlog.h"
#include "serialportlist.h"

#include <QTimer>

#include <algorithm>

ConnectionManager::ConnectionManager(QObject *parent)
    : QObject(parent)
    , watchdogTimer(new QTimer(this))
    , closeTimer(new QTimer(this))
{
    watchdogTimer->setObjectName(QStringLiteral("connectWatchdog"));
    watchdogTimer->setSingleShot(false);
    connect(watchdogTimer, &QTimer::timeout, this, [this] { onWriteTimeout(SendMesStr()); });
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &ConnectionManager::closeNow);
}

void ConnectionManager::toggle()
{
    if (AllData::connected())
        disconnectDevice();
    else
        start();
}

void ConnectionManager::start()
{
    // A link still waiting to close from the last attempt closes now, before
    // anything of this one is sent: closing later would drop its requests.
    if (closeTimer->isActive()) {
        closeTimer->stop();
        closeNow();
    }
    portCandidates = SerialPortList::names();
    forgetCandidates();
    {
        RecordsLock lock;
        pendingIp = AllData::deviceIp;
        AllData::sessionOpen = true;
    }
    setState(State::Connecting);
    watchdogTimer->start(timings.watchdogMs);
    emit attemptStarted();
    KT_CLOG(lcComm) << QStringLiteral("网络连接地址") << pendingIp;
    tryNext();
}

bool ConnectionManager::tryNext()
{
    if (!portCandidates.isEmpty()) {
        const QString port = portCandidates.takeFirst();
        asked = SendType{ConnectionKind::Serial, port};
        opening = asked;
        // There is one serial line: opening this port closes the one opened
        // before, which can answer no more.
        awaiting.erase(std::remove_if(awaiting.begin(), awaiting.end(),
                                      [](const SendType &c) { return c.type == ConnectionKind::Serial; }),
                       awaiting.end());
        // Opened again (listed twice): what it answers now counts.
        lostLines.removeAll(asked);
        emit openSerial(port, SerialBaud);
        KT_CLOG(lcComm) << QStringLiteral("测试数据SendConnect") << port;
        return true;
    }
    if (!pendingIp.isEmpty()) {
        asked = SendType{ConnectionKind::Udp, pendingIp};
        pendingIp.clear();
        ask(asked);
        return true;
    }
    return false;
}

void ConnectionManager::ask(const SendType &candidate)
{
    // In the order the worker takes the requests.
    awaiting.removeAll(candidate);
    awaiting.append(candidate);
    emit identify(candidate);
}

void ConnectionManager::moveOn()
{
    if (awaiting.contains(asked) || opening == asked)
        return;
    if (!tryNext() && awaiting.isEmpty() && opening.isEmpty())
        giveUp();
}

void ConnectionManager::onDeviceStatus(SendType type, QString status)
{
    if (type.type != ConnectionKind::Serial)
        return;
    if (status == QLatin1String("LINK_LOST")) {
        lost(type);
        return;
    }
    // The UDP transport's reports and transport errors need no answer. Only
    // the report of the port being opened counts, also when the watchdog
    // moved the attempt on meanwhile: a port the attempt left after its
    // device went away does not, nor does a port that opens after a device
    // has answered.
    const bool isReport = status == QLatin1String("INIT_DONE") || status == QLatin1String("INIT_ERROR");
    if (current != State::Connecting || !isReport || type != opening)
        return;
    opening = SendType();
    if (status == QLatin1String("INIT_ERROR")) {
        moveOn();
        return;
    }
    if (AllData::currentLink().isEmpty())
        ask(type);
}

void ConnectionManager::lost(const SendType &line)
{
    if (current == State::Disconnected)
        return;
    // The device itself went: the line it answered on, also while the notice
    // that it answered is still on its way here.
    if (AllData::currentLink() == line) {
        giveUp();
        return;
    }
    if (current != State::Connecting)
        return;
    // Its device may still have answered just before: that answer ends the
    // attempt (onIdentified), a port left behind included.
    if (!lostLines.contains(line))
        lostLines.append(line);
    awaiting.removeAll(line);
    if (opening == line)
        opening = SendType();
    // Nothing more will come from that line: no waiting for timeouts.
    KT_CLOG(lcComm) << "candidate gone:" << line.addr;
    moveOn();
}

void ConnectionManager::onWriteTimeout(SendMesStr msg)
{
    // Neither connected nor connecting: a late report reopens nothing.
    if (current == State::Disconnected)
        return;
    const SendType from{msg.type, msg.addr};
    const SendType link = AllData::currentLink();
    if (!link.isEmpty()) {
        // A device has answered. The silence of another line ends nothing,
        // and the worker kept the frames to the device.
        if (!from.isEmpty() && from != link) {
            KT_CLOG(lcComm) << "late timeout of" << msg.addr << "after" << link.addr << "answered";
            return;
        }
        // It answered just now, and the notice is on its way here: its state
        // has the watchdog's next period.
        if (current == State::Connecting && from.isEmpty())
            return;
        // It fell silent. No other candidate may take its place: opening
        // another port would close its line.
        KT_CLOG(lcComm) << QStringLiteral("测试超时数据2") << msg.timeoutMs << msg.data.toHex() << msg.addr << msg.type;
        giveUp();
        return;
    }
    KT_CLOG(lcComm) << QStringLiteral("测试超时数据1") << msg.timeoutMs << msg.data.toHex() << msg.addr << msg.type;
    if (current == State::Connecting && !from.isEmpty()) {
        // A candidate's request went unanswered. The worker takes requests in
        // turn: those asked before it were answered; those asked after it
        // went with the worker's queue, and are asked again.
        const int at = awaiting.indexOf(from);
        const QList<SendType> again = at < 0 ? awaiting : awaiting.mid(at + 1);
        awaiting = again;
        moveOn();
        for (const SendType &candidate : again) {
            if (current == State::Connecting && awaiting.contains(candidate))
                ask(candidate);
        }
        return;
    }
    // The watchdog ended the candidate's time.
    if (tryNext())
        return;
    KT_CLOG(lcComm) << QStringLiteral("测试超时数据2") << msg.timeoutMs << msg.data.toHex() << msg.addr << msg.type;
    giveUp();
}

void ConnectionManager::onDetectionTimer(bool state, int ms)
{
    // Status messages queued from before a disconnect start no watchdog.
    if (current == State::Disconnected)
        return;
    if (state) {
        watchdogTimer->start(ms);
        return;
    }
    watchdogTimer->stop();
    if (current == State::Identified)
        setState(State::Connected);
}

void ConnectionManager::onIdentified(SendType link)
{
    if (current == State::Disconnected)
        return;
    // It answered just before its line went, and the loss came here first.
    if (lostLines.contains(link)) {
        giveUp();
        return;
    }
    // The attempt is over: no other candidate may take this device's place.
    portCandidates.clear();
    pendingIp.clear();
    awaiting.clear();
    opening = SendType();
    // A port tried before that did not answer would stay open, locked against
    // every other program, for as long as the device answers over UDP. Kept
    // until now, as its device may still answer late.
    if (link.type != ConnectionKind::Serial)
        emit closeSerial();
    setState(State::Identified);
}

void ConnectionManager::endSession()
{
    {
        // Level reports stop counting with the session: the meters fall
        // rather than hold the last signal of a device that is gone.
        RecordsLock lock;
        AllData::sessionOpen = false;
        AllData::clearDeviceLink();
        // A copy not sent yet goes to no device now: a later one's state
        // must not take it again.
        AllData::forgetUnsentCopies();
        for (ChannelData &d : AllData::channelTable)
            d.level = 0;
    }
    watchdogTimer->stop();
    portCandidates.clear();
    pendingIp.clear();
    forgetCandidates();
    setState(State::Disconnected);
}

void ConnectionManager::forgetCandidates()
{
    asked = SendType();
    opening = SendType();
    awaiting.clear();
    lostLines.clear();
}

void ConnectionManager::setState(State state)
{
    if (current == state)
        return;
    current = state;
    emit stateChanged(state);
}

void ConnectionManager::giveUp()
{
    endSession();
    reopenAfterClose = false;
    closeTimer->start(timings.closeDelayMs);
    emit gaveUp();
}

void ConnectionManager::disconnectDevice()
{
    const SendType link = AllData::currentLink();
    emit announceDisconnect(link);
    endSession();
    emit disconnected();
    // The disconnect notice leaves the queue before the link is closed.
    reopenAfterClose = true;
    closeTimer->start(timings.closeDelayMs);
}

void ConnectionManager::closeNow()
{
    emit closeLink();
    if (reopenAfterClose)
        emit closedAfterDisconnect();
}
