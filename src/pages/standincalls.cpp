/*
 * Collects page calls as text in one process-wide list while recording is on; record appends and
 * take empties it, both under the same mutex.
 */
#include "standincalls.h"

#include <QMutex>
#include <QObject>

#include <atomic>

namespace {
std::atomic<bool> recording{false};
QMutex callsMutex;
QStringList calls;
}

void StandInCalls::setRecording(bool on)
{
    recording = on;
}

void StandInCalls::record(const QObject *page, const char *operation, const QString &tag)
{
    // The atomic flag is read before anything else, so with recording off a call builds no string
    // and takes no lock.
    if (!recording)
        return;
    // The dialogs carry no object name; their class names them.
    QString entry = page->objectName();
    if (entry.isEmpty())
        entry = QLatin1String(page->metaObject()->className());
    entry += QLatin1Char('.') + QLatin1String(operation);
    if (!tag.isEmpty())
        entry += QLatin1Char(' ') + tag;
    QMutexLocker locker(&callsMutex);
    calls.append(entry);
}

QStringList StandInCalls::take()
{
    QMutexLocker locker(&callsMutex);
    QStringList taken;
    // Swapping with an empty list hands over the entries and clears the shared list within one
    // lock.
    taken.swap(calls);
    return taken;
}
