#include "filedialogs.h"

#include <QFileDialog>

#include <utility>

namespace {
FileDialogs::Handler &handlerSlot()
{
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
                                     const QString &filter)
{
    if (handlerSlot())
        return handlerSlot()(Kind::Save, parent, caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

FileDialogs::Handler FileDialogs::setHandler(Handler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}
