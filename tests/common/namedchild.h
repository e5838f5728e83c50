#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>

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

// The first top-level widget of class T, or null.
template<typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w))
            return found;
    }
    return nullptr;
}

// The first top-level widget whose class is named className, or null.
inline QWidget *topLevel(const QString &className)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (className == QLatin1String(w->metaObject()->className()))
            return w;
    }
    return nullptr;
}
