#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <utility>

// Every message line the process writes while the guard lives, from any
// thread, instead of the terminal: for tests of what a user would see there.
class LoggedLines
{
public:
    struct Line
    {
        QString category;   // "default" for a line without one
        QtMsgType type;
        QString text;
    };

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

    QList<Line> entries() const
    {
        QMutexLocker lock(&mutex);
        return kept;
    }
    // The entries so far, forgotten.
    QList<Line> take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(kept, {});
    }
    QStringList lines() const
    {
        QStringList texts;
        for (const Line &line : entries())
            texts << line.text;
        return texts;
    }
    // The lines that hold `part`.
    QStringList containing(const QString &part) const { return lines().filter(part); }

private:
    static LoggedLines *&current()
    {
        static LoggedLines *guard = nullptr;
        return guard;
    }
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (LoggedLines *guard = current()) {
            QMutexLocker lock(&guard->mutex);
            guard->kept.append({QString::fromLatin1(context.category ? context.category : "default"), type, text});
        }
    }

    mutable QMutex mutex;
    QList<Line> kept;
    QtMessageHandler previous = nullptr;
};
