#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QVector>

// Reads a file the user picked. Only a regular file is opened: the open of a
// FIFO waits for a writer, and a device such as /dev/zero never ends. At most
// maxBytes are read, so a caller with a limit asks for one byte more and
// refuses what exceeds it. False, and bytes empty, for anything that is not
// a readable regular file (also a link to something else).
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes);

// A file's new content and where it goes.
struct FileContent
{
    QString path;
    QByteArray bytes;
};

// Writes every file beside its target and puts them in place only once all
// of them are written whole: when any cannot be written (a full disk, a
// folder in its place) no file that was there changes. The files then go in
// place one after the other, by renames within their folders; only a rename
// that fails after another has been done would leave a set mixed. False on
// any failure.
bool writeFilesWhole(const QVector<FileContent> &files);
bool writeFileWhole(const QString &path, const QByteArray &bytes);

// Syncs an open file's written bytes to the disk; false, with a log line,
// when the system reports it could not (a full disk seen only now).
bool syncToDisk(QFileDevice &file);
