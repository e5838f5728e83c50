#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// How many of this process's file descriptors lead to `path` (a serial line,
// say). Linux only.
inline int timesOpen(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == path)
            ++count;
    }
    return count;
}
