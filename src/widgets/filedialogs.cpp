/*
 * Each dialog request first looks for an installed handler and opens a real Qt dialog only when
 * there is none. The handler sits in one function-level slot that both calls read and setHandler
 * swaps. An empty string means no file was chosen.
 */
#include "filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {
FileDialogs::Handler &handlerSlot()
{
    // Built on first use, and returned by reference so that setHandler can replace it in place.
    static FileDialogs::Handler handler;
    return handler;
}
}

QString FileDialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    if (handlerSlot())
        return handlerSlot()(Kind::Open, parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter, const QString &defaultSuffix)
{
    if (handlerSlot())
        return withDefaultSuffix(handlerSlot()(Kind::Save, parent, caption, dir, filter), defaultSuffix);
    if (defaultSuffix.isEmpty())
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    // The static call takes no suffix, and the dialog on Linux adds none of
    // its own; the dialog itself asks before replacing the suffixed name.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString FileDialogs::withDefaultSuffix(const QString &path, const QString &suffix)
{
    // Only the file name is searched, so with "txt" the path "/a.b/mix" becomes "/a.b/mix.txt"
    // while "mix.v2" stays. An empty path stays empty, which keeps a cancelled dialog
    // recognisable.
    if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

FileDialogs::Handler FileDialogs::setHandler(Handler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}
