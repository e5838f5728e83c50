/*
 * Checks the curve drawing in two ways. The steps that reduce a line's points are compared with
 * exact expected polygons, and the drawing calls are compared pixel by pixel with what QPainter
 * draws for the same points. The pixel tests render twice into equal images, once by each route,
 * so that a difference can come only from the route taken.
 */
#include "curvestroke.h"
#include "strokedifference.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

} // namespace

// The cheap drawing of the response plots' curves.
class tst_CurveStroke : public QObject
{
    Q_OBJECT

private slots:
    void simplified_data();
    void simplified();
    void thinnedToColumns_data();
    void thinnedToColumns();
    void visibleRuns();
    void looksLikeTheFullShape_data();
    void looksLikeTheFullShape();
    void columnsFillLikeOnePolygon_data();
    void columnsFillLikeOnePolygon();
};

void tst_CurveStroke::simplified_data()
{
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<QPolygonF>("kept");

    QTest::newRow("straight line: its ends") << poly({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 10}})
                                             << poly({{0, 0}, {10, 10}});
    QTest::newRow("a corner stays") << poly({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}})
                                    << poly({{0, 0}, {10, 0}, {10, 10}});
    // The middle point is 0.09 off the line between the ends, and in the next row 0.11, on either
    // side of the tolerance of 0.1 that simplified() passes.
    QTest::newRow("within the tolerance") << poly({{0, 0}, {5, 0.09}, {10, 0}}) << poly({{0, 0}, {10, 0}});
    QTest::newRow("beyond the tolerance") << poly({{0, 0}, {5, 0.11}, {10, 0}})
                                          << poly({{0, 0}, {5, 0.11}, {10, 0}});
    // The points at x 4 and x 2 both lie on the line between the ends, so their distance is 0 and
    // they go, even though the path doubles back there.
    QTest::newRow("a spike back over the line") << poly({{0, 0}, {4, 0}, {2, 0}, {10, 0}})
                                                << poly({{0, 0}, {10, 0}});
    QTest::newRow("two points") << poly({{0, 0}, {3, 4}}) << poly({{0, 0}, {3, 4}});
}

void tst_CurveStroke::simplified()
{
    QFETCH(QPolygonF, line);
    QFETCH(QPolygonF, kept);
    QCOMPARE(CurveStroke::simplified(line, 0.1), kept);
}

void tst_CurveStroke::thinnedToColumns_data()
{
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<QPolygonF>("kept");

    // All six points fall in the column from x 0 to 1. The first, the lowest y, the highest y and
    // the last stay (5, 1, 9, 4), while 2 and 8 go because they lie between the extremes.
    QTest::newRow("zigzag in one column") << poly({{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 2}, {0.5, 8}, {0.6, 4}})
                                          << poly({{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.6, 4}});
    // The extremes keep the order they have in the line, so here the 9 comes before the 1.
    // Swapping them would change the path.
    QTest::newRow("highest first") << poly({{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.4, 6}})
                                   << poly({{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.4, 6}});
    QTest::newRow("one point a column") << poly({{0.5, 1}, {1.5, 2}, {2.5, 3}})
                                        << poly({{0.5, 1}, {1.5, 2}, {2.5, 3}});
    // The first point is also the column's lowest, and it must appear once, not twice. That leaves
    // three points from a single column.
    QTest::newRow("first is the lowest") << poly({{1.1, 0}, {1.2, 3}, {1.3, 2}})
                                         << poly({{1.1, 0}, {1.2, 3}, {1.3, 2}});
}

void tst_CurveStroke::thinnedToColumns()
{
    QFETCH(QPolygonF, line);
    QFETCH(QPolygonF, kept);
    QCOMPARE(CurveStroke::thinnedToColumns(line, 1.0), kept);
}

void tst_CurveStroke::visibleRuns()
{
    const QRectF visible(0, 0, 100, 100);
    const QPolygonF line({{-20, 50}, {-10, 50}, {10, 50}, {20, 150}, {30, 160}, {40, 50}, {50, -30}, {60, -40},
                          {120, 20}, {130, 50}});
    // Three runs result because three kinds of segment are dropped between or around them: the
    // first is wholly left, the one from (20, 150) to (30, 160) wholly below, the one from (50,
    // -30) to (60, -40) wholly above, and the last wholly right. Points outside the rectangle stay
    // as they are and are not clipped to its edge, so a segment that crosses the edge keeps its
    // slope.
    const QVector<QPolygonF> runs = CurveStroke::visibleRuns(line, visible);
    // Segments wholly left of, below, above or right of it go; one that
    // passes from above to the right may cross the corner and stays.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0], poly({{-10, 50}, {10, 50}, {20, 150}}));
    QCOMPARE(runs[1], poly({{30, 160}, {40, 50}, {50, -30}}));
    QCOMPARE(runs[2], poly({{60, -40}, {120, 20}}));
}

void tst_CurveStroke::looksLikeTheFullShape_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("area");
    QTest::newRow("line, ratio 1") << 1.0 << false;
    QTest::newRow("line, ratio 2") << 2.0 << false;
    // A band's area: a translucent outline, one path, so no joins overlap.
    QTest::newRow("outlined area, ratio 1") << 1.0 << true;
    QTest::newRow("outlined area, ratio 2") << 2.0 << true;
}

void tst_CurveStroke::looksLikeTheFullShape()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, area);

    // A response-like curve: 4000 points, a smooth swing and a resonance.
    QPolygonF curve;
    // The points are 0.1 apart, ten to a logical pixel column, so there is plenty for the cheap
    // drawing to leave out. The resonance at x 300 is only a few pixels wide and would show a peak
    // that was lost.
    for (int i = 0; i < 4000; ++i) {
        const double x = 10 + i * 0.1;
        const double y = 100 + 40 * std::sin(x / 30) + 60 / (1 + std::pow((x - 300) / 3, 2));
        curve.append(QPointF(x, y));
    }
    // Two more points take the outline down to y 100 and back under the start, and the polygon
    // closes along that line.
    if (area)
        curve << QPointF(curve.last().x(), 100) << QPointF(curve.first().x(), 100);
    auto render = [&](bool cheap) {
        // The image is enlarged by the ratio and told about it, so the same logical coordinates
        // fill it at either ratio: 420 x 220 becomes 840 x 440 device pixels at 2.
        QImage image(QSize(420, 220) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (area) {
            painter.setPen(QPen(QColor(0, 255, 0, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            // Red, so that the green channel measures the outline.
            painter.setBrush(QColor(255, 0, 0, 30));
            if (cheap)
                CurveStroke::fillPolygon(painter, curve);
            else
                painter.drawPolygon(curve);
            return image;
        }
        painter.setPen(QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        if (cheap)
            CurveStroke::drawPolyline(painter, curve);
        else
            painter.drawPolyline(curve);
        return image;
    };
    const StrokeDifference d = strokeDifference(render(false), render(true));
    // The same pixels lit; edges shaded a little differently, seldom by more
    // than a third of full scale.
    QVERIFY2(d.differing < d.lit / 100, qPrintable(QStringLiteral("%1 of %2").arg(d.differing).arg(d.lit)));
    // Both limits grow with the number of lit pixels, so they suit either ratio. With 5000 lit
    // pixels, fewer than 50 may differ and the total must stay below 80000.
    QVERIFY2(d.total < d.lit * 16, qPrintable(QStringLiteral("%1 over %2").arg(d.total).arg(d.lit)));
}

void tst_CurveStroke::columnsFillLikeOnePolygon_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<qreal>("left");
    // A pattern has to line up from one column to the next, or the joins would show.
    const QBrush hatched(QColor(120, 120, 120, 150), Qt::Dense3Pattern);
    const QBrush translucent(QColor(0, 0, 0, 70));
    QTest::newRow("hatched, ratio 1") << 1.0 << hatched << 10.0;
    QTest::newRow("hatched, ratio 2") << 2.0 << hatched << 10.0;
    // At 10.37 the points fall inside pixels. If two translucent pieces each covered part of the
    // same pixel, both would blend into it and leave a visible seam.
    QTest::newRow("translucent, ratio 1, off the pixel grid") << 1.0 << translucent << 10.37;
    QTest::newRow("translucent, ratio 2, off the pixel grid") << 2.0 << translucent << 10.37;
}

// A band's area against the 0 dB line, filled column by column, covers every
// pixel as one fill of the whole area does.
void tst_CurveStroke::columnsFillLikeOnePolygon()
{
    QFETCH(qreal, ratio);
    QFETCH(QBrush, brush);
    QFETCH(qreal, left);

    QPolygonF area;
    area << QPointF(left, 100);
    for (int i = 0; i <= 4000; ++i) {
        const double x = left + i * 0.1;
        // The curve rises to about y 40 at x 200 and dips to about y 130 at x 330, so the area
        // lies on both sides of its base line at y 100 and crosses it.
        area << QPointF(x, 100 - 60 / (1 + std::pow((x - 200) / 8, 2)) + 30 / (1 + std::pow((x - 330) / 2, 2)));
    }
    area << QPointF(left + 400, 100);
    auto render = [&](bool columns) {
        QImage image(QSize(420, 220) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(40, 200, 90));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen only the fill is compared.
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        if (columns)
            CurveStroke::fillInColumns(painter, area);
        else
            painter.drawPolygon(area);
        return image;
    };
    const QImage whole = render(false);
    const QImage columns = render(true);
    int changed = 0;
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = whole.pixel(x, y);
            const QRgb b = columns.pixel(x, y);
            // Counts the pixels that the single fill changed, by comparing with the background
            // colour set in render().
            changed += a != qRgb(40, 200, 90) ? 1 : 0;
            // The largest difference of the three colour channels. Up to 2 of 255 is allowed.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            differing += d > 2 ? 1 : 0;
        }
    }
    // Guards against two blank images passing as equal. The limit follows the pixel count: 1000 at
    // ratio 1 and 4000 at ratio 2.
    QVERIFY(changed > 1000 * ratio * ratio);
    QCOMPARE(differing, 0);
}

QTEST_MAIN(tst_CurveStroke)

#include "tst_curvestroke.moc"
