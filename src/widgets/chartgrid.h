#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;
class QPixmap;

// The grid of a response plot as lines and labels, worked out from the
// widget's size so that tests read the layout without painting it.
struct ChartGrid
{
    struct Line
    {
        QLineF line;
        qreal width;
        QColor colour;
    };
    struct Label
    {
        QRectF rect;
        QString text;
        int flags;      // Qt::Alignment
    };

    QVector<Line> lines;
    QVector<Label> labels;

    // Solid pens with square caps and bevel joins, labels in white.
    void paint(QPainter &painter, const QFont &font) const;
    // The grid on opaque black, a picture of size at the device pixel ratio.
    QPixmap render(QSize size, qreal devicePixelRatio, const QFont &font) const;
};

// Makes target a copy of source, reusing target's memory when it already has
// source's size: a drag step then allocates no new picture.
void copyLayer(QPixmap &target, const QPixmap &source);
// The same within area (device-independent pixels) once target can be
// reused: the rest of target is kept, so only what changed is copied.
void copyLayer(QPixmap &target, const QPixmap &source, const QRect &area);
