/*
 * Draws a prepared grid of lines and labels, either straight onto a painter or into a black
 * picture that can be kept. It also copies one picture layer onto another, painting into the
 * existing buffer where size, pixel ratio and ownership allow it and building a fresh one
 * otherwise.
 */
#include "chartgrid.h"

#include <QPainter>
#include <QPixmap>

void ChartGrid::paint(QPainter &painter, const QFont &font) const
{
    for (const Line &l : lines) {
        painter.setPen(QPen(l.colour, l.width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(l.line);
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (const Label &l : labels)
        painter.drawText(l.rect, l.flags, l.text);
}

QPixmap ChartGrid::render(QSize size, qreal devicePixelRatio, const QFont &font) const
{
    // The buffer is sized in physical pixels: 200 by 100 at a ratio of 2 makes 400 by 200, while
    // painting still uses 200 by 100.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    paint(painter, font);
    return pixmap;
}

namespace {

// Without an area, all of it.
void copyInto(QPixmap &target, const QPixmap &source, const QRect *area)
{
    // Equal cache keys mean both pictures share one buffer, so the target needs its own before it
    // is painted on. In these cases the whole source is copied, whatever the area.
    if (target.isNull() || source.isNull() || target.size() != source.size()
        || target.devicePixelRatio() != source.devicePixelRatio() || target.cacheKey() == source.cacheKey()) {
        // QPixmap::copy copies a scaled picture twice; one fresh buffer
        // painted once does it.
        QPixmap fresh(source.size());
        fresh.setDevicePixelRatio(source.devicePixelRatio());
        if (source.hasAlphaChannel())
            fresh.fill(Qt::transparent);
        {
            QPainter painter(&fresh);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawPixmap(0, 0, source);
        }
        target = fresh;
        return;
    }
    if (area && area->isEmpty())
        return;
    QPainter painter(&target);
    // Source mode replaces the old pixels, transparency included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (area)
        painter.setClipRect(*area);
    painter.drawPixmap(0, 0, source);
}

} // namespace

void copyLayer(QPixmap &target, const QPixmap &source)
{
    copyInto(target, source, nullptr);
}

void copyLayer(QPixmap &target, const QPixmap &source, const QRect &area)
{
    copyInto(target, source, &area);
}
