#pragma once

#include <QObject>
#include <QString>

// A child object a test cannot go on without: found by class and object
// name, or the test program stops naming what is missing.
template<typename T>
T *namedChild(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}
