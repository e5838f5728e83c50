#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The stand-in pages note here each call the main window makes on them, as
// "objectName.operation" (or "objectName.operation tag" for notices), so the
// main window's tests can tell which page a notice or a refresh reached.
// A page that replaces its stand-in shows the effect in its own state instead.
// Recording is off until a test switches it on, so the running program keeps
// no list.
namespace StandInCalls {
void setRecording(bool on);
void record(const QObject *page, const char *operation, const QString &tag = QString());
// Returns the calls noted since the last take, oldest first, and forgets them.
QStringList take();
}
