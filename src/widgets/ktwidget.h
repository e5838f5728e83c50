#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

// The routing page's picture: input boxes along the top, output boxes along
// the bottom, and a line in the input's colour from each input to every
// output it feeds. It keeps its own route model, which the page keeps in step
// with its crosspoints; it sends and emits nothing and takes no input. It
// paints no background, so its parent's shows through.
class KTWidget : public QWidget
{
    Q_OBJECT

public:
    // Box centres of the inputs and outputs, index = input or output number.
    struct Anchors
    {
        QVector<QPoint> inputs;
        QVector<QPoint> outputs;
    };
    struct Box
    {
        QRect rect;
        QColor fill;
        QString label;
    };
    struct Line
    {
        QLine line;
        QColor colour;
    };

    explicit KTWidget(QWidget *parent = nullptr);

    // The box centres of a drawing `size` big for a device of variant 'H'
    // (4 x 8) or 'F' (3 x 6); none for any other variant.
    static Anchors anchors(char variant, QSize size);
    // A route line of a drawing `height` high: from the middle of the input
    // box's lower edge to the middle of the output box's upper edge.
    static QLine routeLine(QPoint input, QPoint output, int height);

    // The device's variant; the drawing is laid out again when it changes.
    // Until a known one ('H' or 'F') is set, routes are kept but nothing is drawn.
    void setVariant(char variant);
    // The colour shows at the next redraw.
    void setInputColor(int input, const QColor &color);
    void setDotSize(int width, int height);
    void addRoute(int input, int output);
    void removeRoute(int input, int output);
    void clearRoutes();

    // The route model: the outputs of each input in the order they were added.
    const QMap<int, QList<int>> &routes() const { return routeLists; }
    // What the next paint draws, in this order.
    const QVector<Box> &boxes() const { return drawnBoxes; }
    const QVector<Line> &lines() const { return drawnLines; }
    const QVector<QRect> &dots() const { return drawnDots; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    // Rebuilds the boxes, lines and dots from the anchors and the routes.
    void redrawBackground();

    char variant = 0;
    bool laidOut = false;
    QSize dotSize{-1, -1};
    Anchors anchorPoints;
    QMap<int, QColor> inputColours;
    QMap<int, QList<int>> routeLists;
    QColor outputColours[8];

    QVector<Box> drawnBoxes;
    QVector<Line> drawnLines;
    QVector<QRect> drawnDots;
};
