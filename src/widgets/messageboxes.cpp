/*
 * Sends both kinds of message box through one function. It first asserts that the records lock is
 * not held, then asks the installed handler or, with none set, opens the matching QMessageBox.
 * Since the assertion comes first, it also runs when a handler answers and no box opens.
 */
#include "messageboxes.h"

#include "alldata.h"

#include <utility>

namespace {
MessageBoxes::Handler &handlerSlot()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static MessageBoxes::Handler handler;
    return handler;
}
}

QMessageBox::StandardButton MessageBoxes::information(QWidget *parent, const QString &title, const QString &text,
                                                      QMessageBox::StandardButtons buttons)
{
    return show(Kind::Information, parent, title, text, buttons);
}

QMessageBox::StandardButton MessageBoxes::warning(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons)
{
    return show(Kind::Warning, parent, title, text, buttons);
}

MessageBoxes::Handler MessageBoxes::setHandler(Handler handler)
{
    // The old handler goes back to the caller, who can pass it in again later to restore it.
    return std::exchange(handlerSlot(), std::move(handler));
}

QMessageBox::StandardButton MessageBoxes::show(Kind kind, QWidget *parent, const QString &title,
                                               const QString &text, QMessageBox::StandardButtons buttons)
{
    // A modal box runs an event loop: the core's thread would wait on the
    // records for as long as the user reads.
    RecordsLock::assertNotHeld("a message box");
    if (handlerSlot())
        return handlerSlot()(kind, parent, title, text, buttons);
    if (kind == Kind::Warning)
        return QMessageBox::warning(parent, title, text, buttons);
    return QMessageBox::information(parent, title, text, buttons);
}
