#pragma once

#include <QByteArray>
#include <QString>

// Reads a file the user picked. Only a regular file is opened: the open of a
// FIFO waits for a writer, and a device such as /dev/zero never ends. At most
// maxBytes are read, so a caller with a limit asks for one byte more and
// refuses what exceeds it. False, and bytes empty, for anything that is not
// a readable regular file (also a link to something else).
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes);
