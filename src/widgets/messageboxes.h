#pragma once

#include <QMessageBox>

#include <functional>

// Every modal message box of the console goes through here. A test installs a
// handler that answers at once instead of opening a box that waits for a click.
class MessageBoxes
{
public:
    MessageBoxes() = delete;

    enum class Kind { Information, Warning };

    using Handler = std::function<QMessageBox::StandardButton(
        Kind kind, QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)>;

    static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Installs the handler that answers every box from now on; an empty one
    // brings the real boxes back. Returns the handler it replaces.
    static Handler setHandler(Handler handler);

private:
    static QMessageBox::StandardButton show(Kind kind, QWidget *parent, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons buttons);
};
