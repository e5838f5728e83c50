#pragma once

#include <QString>

// Project files (".ov"): one state image and nothing else. Opening checks
// every record before anything changes; saving replaces the old file only
// once the new one is complete. Both work on the console's records.
namespace ProjectFile {

enum class OpenResult {
    Opened,       // the records hold the file's state now
    Unreadable,   // missing, unreadable or empty: nothing changed
    NotAProject,  // not a whole state image: nothing changed
};

OpenResult open(const QString &path);
bool save(const QString &path);

// The check and the load of open, for bytes already read: a state image
// whose every record decodes takes effect, anything else changes nothing.
// One byte (E1 alone) holds no record and is taken as it is.
bool applyImage(const QByteArray &image);

} // namespace ProjectFile
