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
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);

    // Installs the handler that answers every dialog from now on; an empty
    // one brings the real dialogs back. Returns the handler it replaces.
    static Handler setHandler(Handler handler);
};
