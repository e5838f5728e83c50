/*
 * Checks the conversions between frequency or level and pixels: logarithmic across, linear in dB
 * downwards. Values are sent there and back through the axes, compared with points worked out by
 * hand, and then replaced by ranges that would divide by zero or take the logarithm of zero. The
 * last tests cover the grid lines and the trimming of a curve, which must drop points without
 * changing a pixel inside the plot. No state passes from one test to the next.
 */
#include "plotmapping.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

// Both types are test columns below, and QTest identifies a column's type through the metatype
// system.
Q_DECLARE_METATYPE(QVector<unsigned>)
Q_DECLARE_METATYPE(QPolygonF)

class tst_PlotMapping : public QObject
{
    Q_OBJECT

private slots:
    void frequencyRoundTrip_data();
    void frequencyRoundTrip();
    void levelRoundTrip_data();
    void levelRoundTrip();
    void knownPoints();
    void chartAndFirPoints_data();
    void chartAndFirPoints();
    void degenerateAxesStayFinite_data();
    void degenerateAxesStayFinite();
    void sliderPositions_data();
    void sliderPositions();
    void gridLines_data();
    void gridLines();
    void trimmingKeepsWhatIsShown_data();
    void trimmingKeepsWhatIsShown();
};

void tst_PlotMapping::frequencyRoundTrip_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("minHz");
    QTest::addColumn<double>("maxHz");

    QTest::newRow("parametric graph, 800 wide") << 40.0 << 720.0 << 10.0 << 23500.0;
    QTest::newRow("dynamic graph") << 40.0 << 740.0 << 17.0 << 23500.0;
    QTest::newRow("graphic chart, three decades") << 25.0 << 750.0 << 20.0 << 20000.0;
    QTest::newRow("FIR view") << 40.0 << 350.0 << 10.0 << 24000.0;
    // ln(24000 / 10) is 7.78, so each of the 3 pixels spans a factor of about 13 in frequency.
    QTest::newRow("narrow plot") << 0.0 << 3.0 << 10.0 << 24000.0;
}

void tst_PlotMapping::frequencyRoundTrip()
{
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(double, minHz);
    QFETCH(double, maxHz);

    const LogFrequencyAxis axis(left, width, minHz, maxHz);
    // Pixel -> frequency -> pixel: the base 2.71828 and the single-precision
    // frequency keep it within a hundredth of a pixel.
    for (int i = 0; i <= 20; ++i) {
        const double x = left + width * i / 20.0;
        const float f = axis.frequencyAt(x);
        QVERIFY2(std::abs(axis.x(f) - x) < 0.01, qPrintable(QStringLiteral("x %1 -> %2 Hz -> %3").arg(x).arg(f).arg(axis.x(f))));
    }
    // The ends go straight from Hz to pixels, without the rounding in frequencyAt, so the
    // tolerance can be far tighter than in the loop.
    QVERIFY(std::abs(axis.x(minHz) - left) < 1e-9);
    QVERIFY(std::abs(axis.x(maxHz) - (left + width)) < 1e-9);
}

void tst_PlotMapping::levelRoundTrip_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("topDb");
    QTest::addColumn<double>("spanDb");

    QTest::newRow("+24 / -42 in 275 px") << 5.0 << 275.0 << 24.0 << 66.0;
    QTest::newRow("+15 / -36 default") << 0.0 << 300.0 << 15.0 << 51.0;
    QTest::newRow("FIR +12 / -100") << 10.0 << 270.0 << 12.0 << 112.0;
}

void tst_PlotMapping::levelRoundTrip()
{
    QFETCH(double, top);
    QFETCH(double, height);
    QFETCH(double, topDb);
    QFETCH(double, spanDb);

    const LevelAxis axis(top, height, topDb, spanDb);
    // QCOMPARE allows a relative error only, so in the row with top 0 this passes on exactly 0.
    // The bottom edge gets an absolute tolerance instead.
    QCOMPARE(axis.y(topDb), top);
    QVERIFY(std::abs(axis.y(topDb - spanDb) - (top + height)) < 1e-9);
    // Pixel rows seldom fall on whole decibels: with 66 dB over 275 px, row 7 is 7 * 0.24 = 1.68
    // dB below the top.
    for (int row = 0; row <= int(height); row += 7)
        QVERIFY(std::abs(axis.y(axis.levelAt(top + row)) - (top + row)) < 1e-9);
}

void tst_PlotMapping::knownPoints()
{
    // 10 Hz .. 10 kHz over 300 px: 100 px a decade.
    const LogFrequencyAxis freq(50, 300, 10, 10000);
    QVERIFY(std::abs(freq.x(100) - 150) < 1e-9);
    QVERIFY(std::abs(freq.x(1000) - 250) < 1e-9);
    // The whole range is ln(10000 / 10) = 6.908, which makes about 43.4 px per unit of ln.
    QVERIFY(std::abs(freq.pxPerLn() - 300 / std::log(1000.0)) < 1e-12);
    // The base 2.71828 maps back a hair below the exact frequency.
    const float back = freq.frequencyAt(250);
    // 2.71828 raised to ln 1000 is about 999.995; the lower limit leaves room for single
    // precision.
    QVERIFY(back < 1000.0f && back > 999.9f);

    PlotMapping map;
    map.freq = freq;
    // 66 px for 66 dB is 1 px per dB, so 0 dB lies 24 px below the top.
    map.level = LevelAxis(0, 66, 24, 66);
    QCOMPARE(map.point(1000, 0), QPointF(freq.x(1000), 24.0));
}

// The expected pixels are worked out by hand. The 540 px chart holds three decades of 180 px, so 2
// kHz is at 30 + 2 * 180 = 390. Its 330 px over 66 dB make 5 px per dB, so -6 dB is at 15 + 30 * 5
// = 165.
void tst_PlotMapping::chartAndFirPoints_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<double>("minHz");
    QTest::addColumn<double>("maxHz");
    QTest::addColumn<double>("topDb");
    QTest::addColumn<double>("bottomDb");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("db");
    QTest::addColumn<double>("y");

    // The graphic-EQ chart of 590 x 365 and the FIR view of 600 x 300.
    QTest::newRow("chart, 2 kHz at -6 dB") << QRect(30, 15, 540, 330) << 20.0 << 20000.0 << 24.0 << -42.0 << 2000.0
                                           << 390.0 << -6.0 << 165.0;
    QTest::newRow("chart, 20 Hz at +24 dB") << QRect(30, 15, 540, 330) << 20.0 << 20000.0 << 24.0 << -42.0 << 20.0
                                            << 30.0 << 24.0 << 15.0;
    // 108 dB in 270 px is 2.5 px per dB, which puts the floor on the bottom edge: 10 + 108 * 2.5 =
    // 280.
    QTest::newRow("FIR, 24 kHz at the floor") << QRect(40, 10, 550, 270) << 10.0 << 24000.0 << 12.0 << -96.0
                                              << 24000.0 << 590.0 << -96.0 << 280.0;
    // Raising the floor to -48 leaves 60 dB for the same 270 px, 4.5 px per dB, so 0 dB moves to
    // 10 + 12 * 4.5 = 64.
    QTest::newRow("FIR floor -48, 0 dB") << QRect(40, 10, 550, 270) << 10.0 << 24000.0 << 12.0 << -48.0 << 10.0
                                         << 40.0 << 0.0 << 64.0;
}

void tst_PlotMapping::chartAndFirPoints()
{
    QFETCH(QRect, plot);
    QFETCH(double, minHz);
    QFETCH(double, maxHz);
    QFETCH(double, topDb);
    QFETCH(double, bottomDb);
    QFETCH(double, hz);
    QFETCH(double, x);
    QFETCH(double, db);
    QFETCH(double, y);

    const PlotMapping m(plot, minHz, maxHz, topDb, bottomDb);
    QVERIFY(qAbs(m.hzToX(hz) - x) < 1e-9);
    QVERIFY(qAbs(m.dbToY(db) - y) < 1e-9);
    QVERIFY(qAbs(m.yToDb(y) - db) < 1e-9);
    // Back from pixels with the base 2.71828: a few millionths low.
    const double back = m.xToHz(x);
    // The result must be strictly low even at the left edge, as in the 20 Hz row, so 2.71828 has
    // to be raised to the whole logarithm of the frequency. Raised only to the distance from minHz
    // it would give exactly 20 there and fail. At 24 kHz the shortfall is about 7 parts in a
    // million, within the 10 allowed.
    QVERIFY(back < hz && back > hz * (1 - 1e-5));
    // The EQ curve holds the same frequency in single precision.
    QCOMPARE(m.freq.frequencyAt(x), float(back));
}

// The rows upset different divisions and logarithms: no width or height, a range whose ln(max /
// min) is 0, the logarithm of 0 Hz, negative sizes, and a span of 0 dB.
void tst_PlotMapping::degenerateAxesStayFinite_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("minHz");
    QTest::addColumn<double>("maxHz");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("spanDb");

    QTest::newRow("before the first layout") << 0.0 << 10.0 << 24000.0 << 0.0 << 51.0;
    QTest::newRow("empty frequency range") << 700.0 << 1000.0 << 1000.0 << 300.0 << 51.0;
    QTest::newRow("0 Hz at the bottom") << 700.0 << 0.0 << 24000.0 << 300.0 << 51.0;
    QTest::newRow("negative width") << -40.0 << 10.0 << 24000.0 << -10.0 << 51.0;
    QTest::newRow("empty level range") << 700.0 << 10.0 << 24000.0 << 300.0 << 0.0;
}

void tst_PlotMapping::degenerateAxesStayFinite()
{
    QFETCH(double, width);
    QFETCH(double, minHz);
    QFETCH(double, maxHz);
    QFETCH(double, height);
    QFETCH(double, spanDb);

    const LogFrequencyAxis freq(10, width, minHz, maxHz);
    const LevelAxis level(5, height, 0, spanDb);
    // Zero, negative and NaN frequencies have no usable logarithm, yet the pixel must still be
    // finite. Which pixel it is stays unchecked.
    for (double hz : {0.0, -5.0, 1.0, 1000.0, 1e9, double(NAN)}) {
        QVERIFY(std::isfinite(freq.x(hz)));
        QVERIFY(std::isfinite(freq.positionOf(minHz, maxHz, hz, 100)));
    }
    for (double x : {-100.0, 0.0, 10.0, 400.0})
        QVERIFY(std::isfinite(freq.frequencyAt(x)));
    for (double v : {-1e6, 0.0, 24.0}) {
        QVERIFY(std::isfinite(level.y(v)));
        QVERIFY(std::isfinite(level.levelAt(v)));
    }
    QVERIFY(std::isfinite(freq.frequencyAtPosition(minHz, maxHz, 50, 100)));

    // A chart or FIR view smaller than its margins.
    const PlotMapping plot(QRect(10, 5, int(width), int(height)), minHz, maxHz, 0, -spanDb);
    // The same numbers serve as Hz, pixels and dB in turn, since only finiteness is asked for.
    for (double v : {-100.0, 0.0, 10.0, 400.0}) {
        QVERIFY(std::isfinite(plot.hzToX(v)));
        QVERIFY(std::isfinite(plot.xToHz(v)));
        QVERIFY(std::isfinite(plot.dbToY(v)));
        QVERIFY(std::isfinite(plot.yToDb(v)));
    }
}

void tst_PlotMapping::sliderPositions_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("pos");
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("hz");

    QTest::newRow("at 0 gives the bottom") << 20.0 << 20000.0 << 0.0 << 100.0 << 20.0;
    QTest::newRow("below 0 gives the bottom") << 20.0 << 20000.0 << -3.0 << 100.0 << 20.0;
    QTest::newRow("at the span gives the top") << 20.0 << 20000.0 << 100.0 << 100.0 << 20000.0;
    QTest::newRow("past the span gives the top") << 20.0 << 20000.0 << 150.0 << 100.0 << 20000.0;
    // Positions are logarithmic: 20 * 1000^(100 / 300) = 200.
    QTest::newRow("a third is a decade") << 20.0 << 20000.0 << 100.0 << 300.0 << 200.0;
    // The middle is the geometric mean, 20 * sqrt(1000) = 632.46, and not 10010 Hz.
    QTest::newRow("halfway") << 20.0 << 20000.0 << 50.0 << 100.0 << 632.46;
    // A span of 0 leaves nothing to divide by, so even position 10 has to give the bottom.
    QTest::newRow("empty slider") << 20.0 << 20000.0 << 10.0 << 0.0 << 20.0;
}

void tst_PlotMapping::sliderPositions()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, pos);
    QFETCH(double, span);
    QFETCH(double, hz);

    // The axis has limits of its own that must not show through: position 0 has to give lo = 20,
    // not 10.
    const LogFrequencyAxis axis(40, 720, 10, 23500);
    const float f = axis.frequencyAtPosition(lo, hi, pos, span);
    QVERIFY2(std::abs(f - hz) < 0.01 * hz, qPrintable(QString::number(f)));
    // Positions beyond the slider are clamped and cannot come back: 150 gives 20000 Hz, which lies
    // at 100.
    if (span > 0 && pos >= 0 && pos <= span)
        QVERIFY(std::abs(axis.positionOf(lo, hi, f, span) - pos) < 1e-3);
}

void tst_PlotMapping::gridLines_data()
{
    QTest::addColumn<unsigned>("minHz");
    QTest::addColumn<unsigned>("maxHz");
    QTest::addColumn<QVector<unsigned>>("lines");

    const QVector<unsigned> decades{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900,
                                    1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
    // Here << appends to the vector, so the constant list is copied first. The parentheses keep
    // that append apart from the << that fills the columns.
    QTest::newRow("parametric axis") << 10u << 23500u << (QVector<unsigned>(decades) << 23500u);
    QTest::newRow("FIR axis: 30 lines") << 10u << 24000u << (QVector<unsigned>(decades) << 24000u);
    // 17 replaces 10, and the next line is at 20, not 27: the steps stay on round frequencies
    // wherever the axis starts.
    QTest::newRow("dynamic axis starts off the step") << 17u << 23500u << (QVector<unsigned>{17} + decades.mid(1) << 23500u);
    QTest::newRow("top on a step") << 10u << 20000u << decades;
    // 23505 is not even a multiple of 10, so a loop that waited to land on the top exactly would
    // never end.
    QTest::newRow("top off every step still ends") << 10u << 23505u << (QVector<unsigned>(decades) << 23505u);
    QTest::newRow("one line") << 500u << 500u << QVector<unsigned>{500};
    QTest::newRow("from 0 Hz") << 0u << 40u << QVector<unsigned>{0, 10, 20, 30, 40};
    QTest::newRow("upside down") << 1000u << 10u << QVector<unsigned>{};
}

void tst_PlotMapping::gridLines()
{
    QFETCH(unsigned, minHz);
    QFETCH(unsigned, maxHz);
    QFETCH(QVector<unsigned>, lines);
    QCOMPARE(decadeGridLines(minHz, maxHz), lines);
}

void tst_PlotMapping::trimmingKeepsWhatIsShown_data()
{
    QTest::addColumn<QPolygonF>("path");
    QTest::addColumn<int>("dropped"); // at least

    // The plot is (40, 5) .. (760, 280); points beyond it by more than 4
    // pixels may go.
    QPolygonF crossover;
    for (int i = 0; i <= 200; ++i) {
        const double x = -100 + 5.0 * i;
        const double y = x < 150 ? 280 + (150 - x) * 20 : (x > 700 ? 140 + (x - 700) * 30 : 140 + 20 * std::sin(x / 40));
        crossover << QPointF(x, y);
    }
    // Of the 201 points, 28 lie left of x = 36, 22 more lie below y = 284 on the way in and 40 on
    // the way out. That makes 90 outside, of which at least 80 must go; the others may stay to
    // lead the line in and out.
    QTest::newRow("steep at both ends, left of the plot first") << crossover << 80;

    QPolygonF swinging;
    for (int i = 0; i <= 300; ++i)
        swinging << QPointF(40 + 2.4 * i, 142 + 400 * std::sin(i / 15.0));
    QTest::newRow("swinging past the top and the bottom") << swinging << 100;

    // Round the lower left corner: left and below, then below only, then
    // left only; no single side holds them all.
    const QPolygonF corner(QVector<QPointF>{{100, 100}, {20, 150}, {10, 300}, {0, 320}, {200, 330}, {400, 320},
                                            {500, 200}, {500, 100}, {30, 90}, {-50, 60}, {-40, 20}, {30, 10},
                                            {200, 8}});
    // Joining (20, 150) straight to (400, 320) would drop the points between them but draw across
    // the plot, entering its left edge near y = 159.
    QTest::newRow("round a corner") << corner << 2;

    // The path starts and ends on the bottom corners of the plot, so closing it fills the area
    // down to that edge.
    QPolygonF area(QVector<QPointF>{{40, 280}});
    for (int i = 0; i <= 200; ++i)
        area << crossover.at(i);
    area << QPointF(760, 280);
    QTest::newRow("a summed area") << area << 80;
}

void tst_PlotMapping::trimmingKeepsWhatIsShown()
{
    QFETCH(QPolygonF, path);
    QFETCH(int, dropped);

    const QRect plot(40, 5, 720, 275);
    // The 4 px margin is wider than the pen's 1 px half-width with its caps and antialiasing, so a
    // line kept outside it leaves no mark in the plot.
    const QPolygonF trimmed = trimOutside(path, QRectF(plot).adjusted(-4, -4, 4, 4));
    QVERIFY2(trimmed.size() <= path.size() - dropped, qPrintable(QString::number(trimmed.size())));
    // Both ends have to survive: drawPolygon closes the shape from the last point to the first,
    // and drawPolyline starts and stops there.
    QCOMPARE(trimmed.first(), path.first());
    QCOMPARE(trimmed.last(), path.last());

    // A wide pen and a fill, clipped to the plot, paint the same pixels.
    auto render = [&plot](const QPolygonF &p) {
        QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The two paths may differ outside the plot, so the clip limits the exact comparison to
        // the inside.
        painter.setClipRect(plot);
        // A mitred join could reach back into the plot from a sharp corner outside it; a bevel
        // cuts the corner off.
        painter.setPen(QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(255, 0, 0, 70));
        painter.drawPolygon(p);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::yellow, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolyline(p);
        return image;
    };
    QCOMPARE(render(trimmed), render(path));
}

QTEST_MAIN(tst_PlotMapping)

#include "tst_plotmapping.moc"
