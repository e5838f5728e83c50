#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Every message line the process writes while the guard lives, from any
// thread, instead of the terminal: for tests of what a user would see there.
class LoggedLines
{
public:
    LoggedLines()
    {
        current() = this;
        previous = qInstallMessageHandler(&keep);
    }
    ~LoggedLines()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    LoggedLines(const LoggedLines &) = delete;
    LoggedLines &operator=(const LoggedLines &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex);
        return kept;
    }
    // The lines that hold `part`.
    QStringList containing(const QString &part) const { return lines().filter(part); }

private:
    static LoggedLines *&current()
    {
        static LoggedLines *guard = nullptr;
        return guard;
    }
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (LoggedLines *guard = current()) {
            QMutexLocker lock(&guard->mutex);
            guard->kept << text;
        }
    }

    mutable QMutex mutex;
    QStringList kept;
    QtMessageHandler previous = nullptr;
};
