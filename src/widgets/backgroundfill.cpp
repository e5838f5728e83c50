/*
 * Paints a colour under a widget from an event filter: install attaches the filter, which fills
 * the exposed rectangle at a paint event before the widget itself paints.
 */
#include "backgroundfill.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

BackgroundFill *BackgroundFill::install(QWidget *widget, const QColor &colour)
{
    auto *fill = new BackgroundFill(widget, colour);
    widget->installEventFilter(fill);
    widget->update();
    return fill;
}

BackgroundFill::BackgroundFill(QWidget *widget, const QColor &colour)
    : QObject(widget)
    , target(widget)
    , colour(colour)
{
}

bool BackgroundFill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == target && event->type() == QEvent::Paint) {
        // This painter ends with the block, because a widget takes only one active painter and its
        // own paintEvent comes next.
        QPainter p(target);
        p.fillRect(static_cast<QPaintEvent *>(event)->rect(), colour);
    }
    return QObject::eventFilter(watched, event);
}
