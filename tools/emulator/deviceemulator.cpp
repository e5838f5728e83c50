/*
 * Takes bytes from a UDP socket or a pseudo-terminal, cuts them into frames and lets each command
 * body that is not dropped act on a model of the processor before it is answered. receive()
 * gathers the bytes per peer, handleFrame() chooses between dropping, answering and holding back,
 * and writeTo() is the one way out for replies and device frames. The live model, the transports
 * and the sequence counter belong to the emulator's thread; callers elsewhere reach them through
 * onThread(), which blocks until the work is done. Other threads read the copy publish() makes
 * under m_mutex, so a change to the live model shows outside only after publish().
 */
#include "deviceemulator.h"

#include "pseudoterminal.h"

#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <type_traits>
#include <utility>

namespace {

// The console sends datagrams of at most this size; the device does the same.
constexpr int kDatagramSize = 1000;

// Noise put in front of frames: parts of both sync words, so the console's
// splitter has to look past false starts.
const QByteArray kGarbage = QByteArray::fromHex("0055aaad21fd32");

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// The pseudo-terminal is a single line, so a fixed key does. UDP senders are told apart by port as
// well as address, which gives two programs on one host separate receive buffers.
QString DeviceEmulator::Peer::key() const
{
    return serial ? QStringLiteral("serial") : address.toString() + QLatin1Char(':') + QString::number(port);
}

DeviceEmulator::DeviceEmulator() : QObject(nullptr)
{
    m_memory.live = DeviceCommands::startState();
    // Filled before the thread starts, so model() gives the start state right away and no lock is
    // needed yet.
    m_published = m_memory.live;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("device-emulator"));
    // The socket and timer made later take this object as parent, and Qt wants parent and child in
    // one thread, so the move comes before they exist.
    moveToThread(m_thread);
    m_thread->start();
}

DeviceEmulator::~DeviceEmulator()
{
    stop();
}

// A blocking queued call to the caller's own thread would deadlock, hence the direct call there;
// it also lets code on the emulator's thread use the public functions, as onLevelTick() does.
// Because the caller waits, f may capture its locals by reference.
template <typename F>
auto DeviceEmulator::onThread(F f) -> decltype(f())
{
    using Result = decltype(f());
    // On the emulator's own thread, or once it has been handed back after stop().
    if (QThread::currentThread() == thread()) {
        return f();
    } else if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

bool DeviceEmulator::startUdp(const QHostAddress &address, quint16 port)
{
    return onThread([=] { return bindUdp(address, port); });
}

QString DeviceEmulator::startPty()
{
    return onThread([this] { return openPty(); });
}

void DeviceEmulator::closePty()
{
    onThread([this] {
        delete m_pty;
        m_pty = nullptr;
        Peer line;
        line.serial = true;
        // Every pseudo-terminal shares this one key, so the start of an unfinished frame would
        // otherwise be joined to the first bytes of the next line.
        m_buffers.remove(line.key());
        QMutexLocker lock(&m_mutex);
        m_ptyPath.clear();
        return true;
    });
}

void DeviceEmulator::stop()
{
    // A second call, such as the destructor's after an explicit stop(), ends here.
    if (!m_thread)
        return;
    QThread *caller = QThread::currentThread();
    if (caller == m_thread) {
        // Cannot join itself: close and let the loop end; the owner joins.
        shutDown(nullptr);
        m_thread->quit();
        return;
    }
    // The transports must be deleted on the thread they live on. The isRunning() test matters
    // after a stop() from the emulator's own thread: its loop has ended, and a blocking call to it
    // would never return.
    if (thread() == m_thread && m_thread->isRunning())
        QMetaObject::invokeMethod(this, [this, caller] { shutDown(caller); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

// The null pointers make writeTo() give false from here on, and the cleared flag does the same for
// sendToConsole(). The model and its published copy are left alone, so model() still works.
void DeviceEmulator::shutDown(QThread *handBackTo)
{
    delete m_levelTimer;
    m_levelTimer = nullptr;
    delete m_udp;
    m_udp = nullptr;
    delete m_pty;
    m_pty = nullptr;
    m_hasConsole = false;
    // The owner's thread takes the object back, so it is destroyed where it lives.
    if (handBackTo)
        moveToThread(handBackTo);
}

bool DeviceEmulator::bindUdp(const QHostAddress &address, quint16 port)
{
    if (m_udp)
        return false;
    m_udp = new QUdpSocket(this);
    // Never share the port: a second device on one address would steal frames.
    if (!m_udp->bind(address, port, QAbstractSocket::DontShareAddress)) {
        // Logged before the delete, since the error text comes from the socket.
        addLog(QStringLiteral("udp %1:%2 %3").arg(address.toString()).arg(port).arg(m_udp->errorString()));
        delete m_udp;
        m_udp = nullptr;
        return false;
    }
    connect(m_udp, &QUdpSocket::readyRead, this, &DeviceEmulator::onUdpReadyRead);
    return true;
}

QString DeviceEmulator::openPty()
{
    if (m_pty)
        return QString();
    m_pty = new PseudoTerminal(this);
    const QString path = m_pty->open();
    if (path.isEmpty()) {
        addLog(QStringLiteral("pty %1").arg(m_pty->errorString()));
        delete m_pty;
        m_pty = nullptr;
        return QString();
    }
    connect(m_pty, &PseudoTerminal::sigReadyRead, this, &DeviceEmulator::onPtyReadyRead);
    QMutexLocker lock(&m_mutex);
    m_ptyPath = path;
    return path;
}

void DeviceEmulator::onUdpReadyRead()
{
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram();
        if (!datagram.isValid())
            break;
        Peer peer;
        peer.address = datagram.senderAddress();
        peer.port = quint16(datagram.senderPort());
        receive(peer, datagram.data());
    }
}

void DeviceEmulator::onPtyReadyRead(const QByteArray &bytes)
{
    Peer peer;
    peer.serial = true;
    receive(peer, bytes);
}

void DeviceEmulator::receive(const Peer &peer, const QByteArray &bytes)
{
    // Messages the device starts go to whoever spoke last.
    m_console = peer;
    m_hasConsole = true;
    // Kept from call to call: a frame cut over several datagrams or serial reads stays here until
    // its remaining bytes arrive.
    QByteArray &buffer = m_buffers[peer.key()];
    buffer += bytes;
    // The console's splitter serves here too: command frames from the
    // console, and its bare replies to the device's own frames. Every true
    // step takes bytes, so the loop ends.
    QByteArray ack, body, reply;
    while (AllData::parseFrame(buffer, ack, body, reply)) {
        if (!ack.isEmpty()) {
            // The sequence byte follows the three fixed bytes FD 32 E2 of a reply.
            const quint8 seq = quint8(ack.at(3));
            addLog(QStringLiteral("recv ") + hex(AllData::replyFrame(seq)));
            ++m_acks;
            emit sigAcknowledged(seq);
        }
        // An empty body still has its reply.
        if (!body.isEmpty() || !reply.isEmpty())
            handleFrame(peer, body, reply);
        ack.clear();
        body.clear();
        reply.clear();
    }
}

void DeviceEmulator::handleFrame(const Peer &peer, const QByteArray &body, const QByteArray &ackReply)
{
    // The splitter gives no reply for sequence 0: such a frame wants none.
    const quint8 seq = ackReply.isEmpty() ? 0 : quint8(ackReply.at(3));
    const QString frame = hex(AllData::commandFrame(seq, body));
    ++m_frameCount;
    bool droppedOnce = false;
    {
        QMutexLocker lock(&m_mutex);
        m_bodies.append(body);
        if (m_bodies.size() > kMaxKept)
            m_bodies.removeFirst();
        // startsWith() is true for an empty prefix, so without the first test every frame would be
        // dropped while no drop is set.
        droppedOnce = !m_dropOnce.isEmpty() && body.startsWith(m_dropOnce);
        if (droppedOnce)
            m_dropOnce.clear();
    }
    const int every = m_dropEvery.load();
    // The count runs from the start of the emulator, not from setDropEvery(). With 4 frames
    // already received and n set to 3, frame 5 passes and frame 6 is dropped.
    const bool dropped = droppedOnce || (every > 0 && m_frameCount % every == 0);
    if (dropped) {
        addLog(QStringLiteral("recv %1 dropped").arg(frame));
        m_framesReceived.store(m_frameCount);
    } else {
        // Applied before the answer is built, so an answer shows the model as this frame left it.
        const bool taken = DeviceCommands::apply(body, m_memory);
        addLog(QStringLiteral("recv %1").arg(frame) + (taken ? QString() : QStringLiteral(" ignored")));
        const QByteArray answer = DeviceCommands::answer(body, m_memory.live, m_variant.load());
        // Only a coefficient request that has an answer is held; identity and full-state answers
        // go out even while holding is on.
        const bool hold = !answer.isEmpty() && m_holdFirAnswers.load() && body.size() >= 2
            && quint8(body.at(1)) == CmdFir;
        // Model and count first: whoever sees the reply sees them.
        publish();
        m_framesReceived.store(m_frameCount);
        if (hold) {
            m_heldAnswers.append({ peer, answer });
            m_heldCount.store(m_heldAnswers.size());
            if (seq != 0)
                writeTo(peer, AllData::replyFrame(seq));
        } else if (!answer.isEmpty() && m_answerInReply.load() && seq != 0) {
            writeTo(peer, AllData::replyFrame(seq, answer));
        } else {
            // Also taken in InReply mode when the sequence is 0: there is no reply to carry the
            // answer, so it goes out in a device frame.
            if (seq != 0)
                writeTo(peer, AllData::replyFrame(seq));
            if (!answer.isEmpty())
                sendDeviceFrame(peer, answer);
        }
        if (taken) {
            // Comes after the reply, so the console has its recall acknowledged before it is told
            // to fetch the state.
            const QByteArray after = DeviceCommands::afterCommand(body);
            if (!after.isEmpty())
                sendDeviceFrame(peer, after);
        }
    }
    emit sigFrameReceived(body, dropped);
}

bool DeviceEmulator::sendDeviceFrame(const Peer &peer, const QByteArray &body)
{
    // The device counts 1..201 like the console, on its own.
    m_deviceSeq = m_deviceSeq > 200 ? 1 : quint8(m_deviceSeq + 1);
    return writeTo(peer, AllData::commandFrame(m_deviceSeq, body));
}

bool DeviceEmulator::sendToConsole(const QByteArray &body)
{
    // An empty body is how the builders refuse, for example eqRecords() for row 12; it gives false
    // here and uses up no sequence number.
    if (!m_hasConsole || body.isEmpty())
        return false;
    return sendDeviceFrame(m_console, body);
}

bool DeviceEmulator::writeTo(const Peer &peer, const QByteArray &frame)
{
    // Tested before the log line, so a silent emulator logs no "send" for what it holds in.
    if (m_silent.load())
        return false;
    const QByteArray bytes = m_garbage.load() ? kGarbage + frame : frame;
    if (peer.serial) {
        if (!m_pty)
            return false;
        addLog(QStringLiteral("send ") + hex(bytes));
        m_pty->write(bytes);
        return true;
    }
    if (!m_udp)
        return false;
    addLog(QStringLiteral("send ") + hex(bytes));
    // A frame of 2500 bytes goes out as 1000, 1000 and 500. The noise is already in front, so it
    // counts towards the first datagram.
    for (int at = 0; at < bytes.size(); at += kDatagramSize)
        m_udp->writeDatagram(bytes.mid(at, kDatagramSize), peer.address, peer.port);
    return true;
}

void DeviceEmulator::setVariant(char variant)
{
    m_variant = variant;
}

void DeviceEmulator::setAnswerMode(AnswerMode mode)
{
    m_answerInReply = mode == AnswerMode::InReply;
}

void DeviceEmulator::setDropEvery(int n)
{
    // Negative values become 0, which handleFrame() reads as no dropping.
    m_dropEvery = qMax(0, n);
}

void DeviceEmulator::setDropOnce(const QByteArray &bodyStart)
{
    // A byte array cannot be an atomic like the other options, so it shares the lock with
    // handleFrame(), which tests and clears it.
    QMutexLocker lock(&m_mutex);
    m_dropOnce = bodyStart;
}

void DeviceEmulator::setSilent(bool silent)
{
    m_silent = silent;
}

void DeviceEmulator::setGarbage(bool garbage)
{
    m_garbage = garbage;
}

void DeviceEmulator::setHoldFirAnswers(bool hold)
{
    m_holdFirAnswers = hold;
}

int DeviceEmulator::releaseFirAnswers()
{
    return onThread([this] {
        // Each answer was stored with the peer that asked, so it goes there even if another
        // console has spoken since. It gets its sequence number only now.
        const auto held = std::exchange(m_heldAnswers, {});
        m_heldCount.store(0);
        for (const auto &answer : held)
            sendDeviceFrame(answer.first, answer.second);
        return int(held.size());
    });
}

void DeviceEmulator::setLevelInterval(int ms)
{
    onThread([=] { applyLevelInterval(ms); });
}

void DeviceEmulator::applyLevelInterval(int ms)
{
    if (ms <= 0) {
        if (m_levelTimer)
            m_levelTimer->stop();
        return;
    }
    if (!m_levelTimer) {
        m_levelTimer = new QTimer(this);
        connect(m_levelTimer, &QTimer::timeout, this, &DeviceEmulator::onLevelTick);
    }
    // On a running timer this restarts it with the new interval.
    m_levelTimer->start(ms);
}

void DeviceEmulator::onLevelTick()
{
    if (m_hasConsole)
        sendLevelReport();
}

bool DeviceEmulator::sendStatus(quint8 code)
{
    return onThread([=] { return sendToConsole(DeviceCommands::status(code)); });
}

bool DeviceEmulator::sendEqRecords(int row)
{
    return onThread([=] { return sendToConsole(DeviceCommands::eqRecords(m_memory.live, row)); });
}

bool DeviceEmulator::sendDeviceRecords(const QByteArray &records)
{
    return onThread([=] { return sendToConsole(DeviceCommands::deviceRecords(records)); });
}

bool DeviceEmulator::sendLevelReport()
{
    return onThread([this] {
        if (!m_hasConsole)
            return false;
        // The report writes its levels into the live model, so publish() follows, and comes before
        // the send: whoever gets the report finds the same values in model(). Without a console
        // the tick does not advance.
        const QByteArray report = DeviceCommands::levelReport(m_memory.live, m_levelTick++);
        publish();
        return sendToConsole(report);
    });
}

bool DeviceEmulator::sendMessage(const QByteArray &body)
{
    return onThread([=] { return sendToConsole(body); });
}

DeviceState DeviceEmulator::model() const
{
    QMutexLocker lock(&m_mutex);
    return m_published;
}

void DeviceEmulator::setModel(const DeviceState &state)
{
    editModel([&state](DeviceState &s) { s = state; });
}

void DeviceEmulator::editModel(const std::function<void(DeviceState &)> &edit)
{
    onThread([&] {
        // Runs without m_mutex held, so the edit may call model(), which still gives the state
        // before the edit. Stored presets are out of its reach.
        edit(m_memory.live);
        publish();
    });
}

QList<QByteArray> DeviceEmulator::receivedBodies() const
{
    QMutexLocker lock(&m_mutex);
    return m_bodies;
}

QStringList DeviceEmulator::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QString DeviceEmulator::ptyPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_ptyPath;
}

void DeviceEmulator::publish()
{
    QMutexLocker lock(&m_mutex);
    m_published = m_memory.live;
}

void DeviceEmulator::addLog(const QString &line)
{
    {
        // The lock ends before the signal: a directly connected slot may call log(), which takes
        // the same non-recursive mutex. For the same reason addLog() must not be called with
        // m_mutex held.
        QMutexLocker lock(&m_mutex);
        m_log.append(line);
        if (m_log.size() > kMaxKept)
            m_log.removeFirst();
    }
    emit sigLog(line);
}
