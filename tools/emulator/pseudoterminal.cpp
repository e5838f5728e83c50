/*
 * Opens a pseudo-terminal pair in raw mode and moves bytes through its master end without
 * blocking. Incoming bytes are drained by onReadable() and emitted as one block. Outgoing bytes
 * queue in m_pending, which flush() empties as far as the kernel accepts, and the write notifier
 * stays enabled only while a remainder waits. A failing step in open() leaves through fail(), so
 * the object ends up either fully open or fully closed.
 */
#include "pseudoterminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::fail(const char *what)
{
    // The text is built before close(), whose system calls may overwrite errno. close() leaves
    // m_error alone, so the message survives it.
    m_error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    close();
    return false;
}

QString PseudoTerminal::open()
{
    close();
    // Programs the emulator starts must not inherit the terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 && errno == EINVAL) {
        // A C library that takes no more than the flags POSIX names.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0) {
            fail("fcntl");
            return QString();
        }
    }
    if (m_master < 0) {
        fail("posix_openpt");
        return QString();
    }
    char name[128];
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        fail("grantpt/unlockpt/ptsname");
        return QString();
    }
    // Non-blocking mode lets the read loop in onReadable() end with EAGAIN, and keeps a full line
    // from stalling flush().
    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        fail("fcntl");
        return QString();
    }
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        fail("open slave");
        return QString();
    }
    // Raw: no echo, no line editing, no translation of the frame bytes.
    termios tio;
    if (tcgetattr(m_slave, &tio) != 0) {
        fail("tcgetattr");
        return QString();
    }
    cfmakeraw(&tio);
    if (tcsetattr(m_slave, TCSANOW, &tio) != 0) {
        fail("tcsetattr");
        return QString();
    }

    m_reader = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_reader, &QSocketNotifier::activated, this, &PseudoTerminal::onReadable);
    m_writer = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A write notifier fires for as long as there is room, so it would spin with nothing queued.
    // flush() turns it on when needed.
    m_writer->setEnabled(false);
    connect(m_writer, &QSocketNotifier::activated, this, &PseudoTerminal::flush);
    m_error.clear();
    return QString::fromLocal8Bit(name);
}

void PseudoTerminal::close()
{
    // The notifiers go before the descriptors they watch, so neither is left on a closed or reused
    // number.
    delete m_reader;
    m_reader = nullptr;
    delete m_writer;
    m_writer = nullptr;
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    m_pending.clear();
}

void PseudoTerminal::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return;
    // A block that does not fit is dropped whole, never cut: with 65000 bytes pending, 500 more
    // are queued but 600 are refused, as 65600 exceeds 65536.
    if (m_pending.size() + bytes.size() > kMaxPending)
        return;
    m_pending += bytes;
    flush();
}

void PseudoTerminal::flush()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            // A write may take only part of the queue; the rest keeps its order for the next
            // round.
            m_pending.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;      // full (EAGAIN) or gone: try again when writable
    }
    m_writer->setEnabled(!m_pending.isEmpty());
}

void PseudoTerminal::onReadable()
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Hung up for good: stop listening rather than spin.
            m_reader->setEnabled(false);
        }
        break;
    }
    if (!bytes.isEmpty())
        emit sigReadyRead(bytes);
}
