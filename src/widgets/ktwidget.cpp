/*
 * Draws input and output boxes joined by route lines. Variant and size give the anchor points, and
 * redrawBackground() combines these with the routes and colours into lists of boxes, lines and
 * dots, which paintEvent() merely paints. Changing a route or the layout rebuilds the lists and
 * schedules a paint, while setInputColor() and setDotSize() only store their value. Nothing is
 * built until a known variant has been laid out.
 */
#include "ktwidget.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

const QColor kNoInputColour(Qt::black);
const QColor kNoInputLineColour(0, 255, 0);

QRect centredRect(QPoint centre, QSize size)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(centre);
    return rect;
}

QPen linePen(const QColor &colour)
{
    return QPen(colour, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

KTWidget::KTWidget(QWidget *parent)
    : QWidget(parent)
    , outputColours{{170, 0, 0},   {0, 85, 0},  {170, 0, 127}, {0, 0, 127},
                    {85, 0, 0},    {85, 0, 255}, {170, 85, 0}, {170, 85, 127}}
{
    // A right click does nothing here and does not reach the page.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// In a 240 x 240 drawing of variant 'H' the inputs are centred at x 60, 100, 140 and 180 on y 20,
// and the outputs run from x 18 to 215 on y 220.
KTWidget::Anchors KTWidget::anchors(char variant, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    Anchors a;
    if (variant == 'H') {
        for (int b = 0; b < 4; ++b)
            a.inputs.append(QPoint(b * w / 6 + w / 4, h / 12));
        for (int z = 0; z < 8; ++z)
            a.outputs.append(QPoint(int(z * w / 8.5 + w / 13), 11 * h / 12));
    } else if (variant == 'F') {
        for (int b = 0; b < 3; ++b)
            a.inputs.append(QPoint(b * w / 5 + w / 3, h / 12));
        for (int z = 0; z < 6; ++z)
            a.outputs.append(QPoint(int(z * w / 6.5 + w / 10), 11 * h / 12));
    }
    return a;
}

// Boxes are height / 12 high, so height / 24 is half a box. At height 240 a route runs from y 30
// to y 210. The box height and the dots in redrawBackground() use the same fractions and must
// change together with these.
QLine KTWidget::routeLine(QPoint input, QPoint output, int height)
{
    return QLine(input.x(), input.y() + height / 24, output.x(), output.y() - height / 24);
}

void KTWidget::setVariant(char newVariant)
{
    // An unknown variant is ignored and the drawing stays with the last known one.
    if ((newVariant != 'H' && newVariant != 'F') || newVariant == variant)
        return;
    variant = newVariant;
    // A drawing of the old device would show channels this one lacks.
    layOut();
}

void KTWidget::setInputColor(int input, const QColor &color)
{
    // The colour is copied into the boxes and lines when redrawBackground() runs, so a bare
    // update() still paints the old one; a route change, a resize or a new variant picks it up.
    inputColours.insert(input, color);
}

void KTWidget::setDotSize(int width, int height)
{
    dotSize = QSize(width, height);
}

void KTWidget::addRoute(int input, int output)
{
    // Creates the input's list on its first route. Adding a route twice keeps one entry, so a
    // single removeRoute() is enough to drop it.
    QList<int> &outputs = routeLists[input];
    if (!outputs.contains(output))
        outputs.append(output);
    redrawBackground();
    update();
}

void KTWidget::removeRoute(int input, int output)
{
    // Looking up an input that has no routes inserts an empty list, so routes() can hold an input
    // without outputs.
    routeLists[input].removeOne(output);
    redrawBackground();
    update();
}

void KTWidget::clearRoutes()
{
    routeLists.clear();
    redrawBackground();
    update();
}

void KTWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void KTWidget::layOut()
{
    // A resize can arrive before the variant is set; laidOut then stays false and
    // redrawBackground() leaves the lists empty.
    if (variant != 'H' && variant != 'F')
        return;
    anchorPoints = anchors(variant, size());
    laidOut = true;
    redrawBackground();
    update();
}

void KTWidget::redrawBackground()
{
    drawnBoxes.clear();
    drawnLines.clear();
    drawnDots.clear();
    if (!laidOut)
        return;
    const int h = height();
    const QSize box(width() / 9, h / 12);

    for (int i = 0; i < anchorPoints.inputs.size(); ++i) {
        // An input without a colour of its own gets a black box here but a green line below.
        drawnBoxes.append({centredRect(anchorPoints.inputs[i], box), inputColours.value(i, kNoInputColour),
                           QStringLiteral("IN %1").arg(QChar('A' + i))});
    }
    // outputColours has eight entries, as many as the largest variant has outputs; a variant with
    // more would index past its end.
    for (int o = 0; o < anchorPoints.outputs.size(); ++o)
        drawnBoxes.append({centredRect(anchorPoints.outputs[o], box), outputColours[o], QStringLiteral("OUT %1").arg(o + 1)});

    for (auto it = routeLists.cbegin(); it != routeLists.cend(); ++it) {
        const int input = it.key();
        // Routes to channels the variant lacks are skipped but stay in the model: output 7 is not
        // drawn under 'F' and shows again under 'H'.
        if (input < 0 || input >= anchorPoints.inputs.size())
            continue;
        const QColor colour = inputColours.value(input, kNoInputLineColour);
        for (int output : it.value()) {
            if (output >= 0 && output < anchorPoints.outputs.size())
                drawnLines.append(
                    {routeLine(anchorPoints.inputs[input], anchorPoints.outputs[output], h), colour});
        }
    }

    // Each dot is centred where a route line meets its box, whether or not a route uses that
    // point.
    for (const QPoint &p : qAsConst(anchorPoints.inputs))
        drawnDots.append(centredRect(QPoint(p.x(), p.y() + h / 24), dotSize));
    for (const QPoint &p : qAsConst(anchorPoints.outputs))
        drawnDots.append(centredRect(QPoint(p.x(), p.y() - h / 24), dotSize));
}

void KTWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (const Box &b : qAsConst(drawnBoxes)) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(b.fill);
        p.drawRoundedRect(b.rect, 5, 5);
        p.setPen(Qt::white);
        p.drawText(b.rect, Qt::AlignCenter, b.label);
    }
    p.setBrush(Qt::NoBrush);
    // Lines go over the boxes and the dots over both, so the dots cover the line ends.
    for (const Line &l : qAsConst(drawnLines)) {
        p.setPen(linePen(l.colour));
        p.drawLine(l.line);
    }
    p.setPen(linePen(Qt::white));
    p.setBrush(Qt::black);
    for (const QRect &d : qAsConst(drawnDots))
        p.drawEllipse(d);
}
