#pragma once

#include "messageboxes.h"

#include <QStringList>
#include <QWidget>

#include <functional>

// Answers every message box with OK and notes it in `events` as
// "warning <text>" or "information <text>". A box whose parent is not the
// window `owner` names at that moment, or whose title is not `title`, adds
// "box without its window" after it.
inline void logBoxes(QStringList &events, std::function<const QWidget *()> owner, const QString &title)
{
    MessageBoxes::setHandler([&events, owner, title](MessageBoxes::Kind kind, QWidget *parent, const QString &boxTitle,
                                                     const QString &text, QMessageBox::StandardButtons) {
        events << (kind == MessageBoxes::Kind::Warning ? QStringLiteral("warning ") : QStringLiteral("information "))
                + text;
        if (parent != owner() || boxTitle != title)
            events << QStringLiteral("box without its window");
        return QMessageBox::Ok;
    });
}
