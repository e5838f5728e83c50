#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every file dialog of the console goes through here. A test installs a
// handler that returns a path at once instead of opening a dialog that waits
// for the user.
class FileDialogs
{
public:
    FileDialogs() = delete;

    enum class Kind { Open, Save };

    using Handler = std::function<QString(Kind kind, QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter)>;

    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    // A name chosen without any suffix gets defaultSuffix (without its dot),
    // as the dialog of every platform would; the handler's answer too.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, const QString &defaultSuffix = QString());

    // The path with ".suffix" added when its file name has no '.' at all.
    static QString withDefaultSuffix(const QString &path, const QString &suffix);

    // Installs the handler that answers every dialog from now on; an empty
    // one brings the real dialogs back. Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};
