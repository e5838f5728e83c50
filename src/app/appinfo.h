#pragma once

#include <QString>

// The program's name and version as the title bar, the message boxes and the
// version label show them.
namespace AppInfo {
inline const QString title = QStringLiteral("Veltrane-2.2");
inline const QString version = QStringLiteral("V2.2.12");
}
