#pragma once

#include <QCoreApplication>

#include <functional>

class QObject;
class QThread;

// The worker objects run on threads of their own. These two helpers start such
// a thread for an object and stop it again: the cleanup runs on the object's
// own thread (where its timers and sockets live), the object then moves back to
// the calling thread so it can be destroyed there.
QThread *startOwnThread(QObject *object);
void stopOwnThread(QObject *object, QThread *thread, const std::function<void()> &cleanup);

// The process instance of a worker class: created on first use, deleted (so
// its thread stops) when the application object goes. `created` tells the
// caller whether this call made it.
template <typename T>
T *processInstance(bool *created = nullptr)
{
    static T *instance = nullptr;
    if (created)
        *created = !instance;
    if (!instance) {
        instance = new T;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return instance;
}
