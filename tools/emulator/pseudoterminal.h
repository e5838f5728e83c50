#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The master side of a pseudo-terminal pair in raw mode: a serial line
// whose other end (the slave path) a program opens like a serial port.
// Lives on one thread; not thread-safe.
class PseudoTerminal : public QObject
{
    Q_OBJECT

public:
    explicit PseudoTerminal(QObject *parent = nullptr);
    ~PseudoTerminal() override;

    // Creates the pair; returns the slave's path, or an empty string (and
    // errorString()) when the system gives none.
    QString open();
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString errorString() const { return m_error; }

    // Writes the bytes in order; what the line cannot take now follows when
    // it can. Nobody reading for long loses what exceeds kMaxPending.
    void write(const QByteArray &bytes);

signals:
    void sigReadyRead(QByteArray bytes);

private:
    static constexpr int kMaxPending = 64 * 1024;

    void onReadable();
    void flush();
    bool fail(const char *what);

    int m_master = -1;
    // Held open so the master never sees a hang-up while no program has the
    // slave open (a hung-up master reads as ready for ever).
    int m_slave = -1;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
    QByteArray m_pending;
    QString m_error;
};
