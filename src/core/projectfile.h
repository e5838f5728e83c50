#pragma once

#include <QString>

// Project files (".ov"): one state image and nothing else. Opening checks
// every record before anything changes; saving replaces the old file only
// once the new one is complete. Both work on the console's records.
namespace ProjectFile {

// Far above the largest state image; a larger file is not read beyond it.
constexpr qint64 MaxFileSize = 1024 * 1024;

enum class OpenResult {
    Opened,       // the records hold the file's state now
    Unreadable,   // missing, unreadable, empty or no regular file: nothing changed
    NotAProject,  // not a whole state image, or larger than one can be: nothing changed
};

OpenResult open(const QString &path);
bool save(const QString &path);

// The check and the load of open, for bytes already read: a state image
// whose every record decodes takes effect, anything else changes nothing.
// One byte (E1 alone) holds no record and is taken as it is.
bool applyImage(const QByteArray &image);

} // namespace ProjectFile
