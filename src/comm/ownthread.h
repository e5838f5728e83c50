#pragma once

#include <functional>

class QObject;
class QThread;

// The worker objects run on threads of their own. These two helpers start such
// a thread for an object and stop it again: the cleanup runs on the object's
// own thread (where its timers and sockets live), the object then moves back to
// the calling thread so it can be destroyed there.
QThread *startOwnThread(QObject *object);
void stopOwnThread(QObject *object, QThread *thread, const std::function<void()> &cleanup);
