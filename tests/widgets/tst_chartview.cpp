/*
 * Checks the chart from its layout arithmetic up to its finished picture. Layout and grid are
 * tested through the static layoutFor; the other tests take a chart from shownChart, load it with
 * setChartData or a reset, and read back data, curve points, hit rectangles or the picture.
 * Expected pixels derive from the 590 x 365 layout, 5 pixels per dB and 180 per decade, so a
 * change to the margins or the range touches many tests. Device pixels matter only where an image
 * is read, and there logical coordinates are doubled.
 */
#include "chartview.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

// Geometry, data and curves of the graphic-EQ chart. Runs at a device pixel
// ratio of 2 (see main); the numbers are logical pixels.
class tst_Chartview : public QObject
{
    Q_OBJECT

private slots:
    void layoutNumbers_data();
    void layoutNumbers();
    void frequencyMapping_data();
    void frequencyMapping();
    void gridCounts();
    void chartDataLimitsFrequenciesAndCount_data();
    void chartDataLimitsFrequenciesAndCount();
    void resets_data();
    void resets();
    void cutTypes_data();
    void cutTypes();
    void bandCurveLevels_data();
    void bandCurveLevels();
    void zeroQStaysFinite();
    void undefinedQueriesGiveZero();
    void handlesNeedACount();
    void bypassText();
    void autoUpdateGatesRedraws();
    void pictureIsSharpAtRatioTwo();

private:
    // A laid-out 590 x 365 chart, the size of the host page's.
    static std::unique_ptr<Chartview> shownChart();
};

std::unique_ptr<Chartview> tst_Chartview::shownChart()
{
    auto chart = std::make_unique<Chartview>();
    chart->resize(590, 365);
    chart->show();
    // QVERIFY cannot be used in a function that returns a value, so a window that never appears
    // ends the program.
    if (!QTest::qWaitForWindowExposed(chart.get()))
        qFatal("chart not shown");
    return chart;
}

void tst_Chartview::layoutNumbers_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("plotWidth");
    QTest::addColumn<float>("plotHeight");
    QTest::addColumn<float>("pxPerDb");
    QTest::addColumn<float>("zeroDbY");
    QTest::addColumn<int>("rightX");
    QTest::addColumn<int>("bottomY");

    // Margins take 50 pixels off the width and 35 off the height. The range of +24 to -42 dB is 66
    // dB, so 330 / 66 is 5 pixels per dB, and 0 dB lies at 15 + 24 * 5 = 135.
    QTest::newRow("host page 590 x 365") << QSize(590, 365) << 540.0f << 330.0f << 5.0f << 135.0f << 570 << 345;
    // The height is chosen so that 101 - 35 = 66 pixels make exactly one pixel per dB.
    QTest::newRow("small 200 x 101") << QSize(200, 101) << 150.0f << 66.0f << 1.0f << 39.0f << 180 << 81;
}

void tst_Chartview::layoutNumbers()
{
    QFETCH(QSize, size);
    QFETCH(float, plotWidth);
    QFETCH(float, plotHeight);
    QFETCH(float, pxPerDb);
    QFETCH(float, zeroDbY);
    QFETCH(int, rightX);
    QFETCH(int, bottomY);

    const Chartview::Layout l = Chartview::layoutFor(size.width(), size.height());
    QCOMPARE(l.plotLeft, 30.0f);
    QCOMPARE(l.plotTop, 15.0f);
    QCOMPARE(l.plotWidth, plotWidth);
    QCOMPARE(l.plotHeight, plotHeight);
    QCOMPARE(l.pxPerDb, pxPerDb);
    QCOMPARE(l.zeroDbY, zeroDbY);
    QCOMPARE(l.rightX, rightX);
    QCOMPARE(l.bottomY, bottomY);
    // 20 Hz to 20 kHz is three decades, or 3 ln 10 in natural logarithms: 540 / 6.908 is about
    // 78.17 pixels per unit.
    QVERIFY(qAbs(l.pxPerLn - plotWidth / 3 / std::log(10.0f)) < 1e-4f);
}

void tst_Chartview::frequencyMapping_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<float>("x");

    QTest::newRow("20 Hz at the left edge") << 20.0f << 30.0f;
    // Each decade takes a third of the 540 pixels: 30 + 180 = 210.
    QTest::newRow("200 Hz") << 200.0f << 210.0f;
    QTest::newRow("2 kHz") << 2000.0f << 390.0f;
    QTest::newRow("20 kHz at the right edge") << 20000.0f << 570.0f;
}

void tst_Chartview::frequencyMapping()
{
    QFETCH(float, hz);
    QFETCH(float, x);

    auto chart = shownChart();
    QVERIFY(qAbs(chart->xOfFrequency(hz) - x) < 1e-3f);
    // The tolerance is relative because the axis is logarithmic: 0.0002 Hz at 20 Hz, 0.2 Hz at 20
    // kHz.
    QVERIFY(qAbs(chart->frequencyOfX(x) - hz) < hz * 1e-5f);
    // Six dB at 5 pixels each below the 0 dB line at 135.
    QCOMPARE(chart->pointOf(hz, -6).y(), 165.0);
    if (hz == 20.0f) {
        // The base 2.71828 maps the left edge back to just under 20 Hz.
        QVERIFY(qAbs(chart->frequencyOfX(30) - 19.99996f) < 2e-5f);
        // Truncating the mapped edge gives 19, so code that turns positions into whole frequencies
        // has to limit the result to 20 Hz.
        QCOMPARE(int(chart->frequencyOfX(30)), 19);
    }
}

void tst_Chartview::gridCounts()
{
    const Chartview::Layout l = Chartview::layoutFor(590, 365);
    int horizontal = 0, vertical = 0, strongHorizontal = 0;
    for (const ChartGrid::Line &line : l.grid.lines) {
        if (line.line.dy() == 0) {
            ++horizontal;
            // Adds 1 for each fully opaque line, which is how the strong lines are told from the
            // faint ones.
            strongHorizontal += line.colour.alpha() == 255;
        } else {
            QCOMPARE(line.line.dx(), 0.0);
            QCOMPARE(line.line.y2(), 345.0);
            ++vertical;
        }
        QCOMPARE(line.width, 0.8);
    }
    // 24 to -42 dB every 3 dB, white at 24, 0 and -42; 30 Hz .. 10 kHz in
    // 1-2-3 steps, the left border and the 20 kHz edge.
    QCOMPARE(horizontal, 23);
    QCOMPARE(strongHorizontal, 3);
    // 7 lines from 30 to 90 Hz, 10 from 100 Hz to 1 kHz, 9 from 2 to 10 kHz, and the 2 borders.
    QCOMPARE(vertical, 7 + 10 + 9 + 2);

    QStringList texts;
    for (const ChartGrid::Label &label : l.grid.labels)
        texts << label.text;
    // dB labels come first, twelve of them at every second line, so index 12 below is the first
    // frequency label.
    QCOMPARE(texts, QStringList({"24", "18", "12", "6", "0", "-6", "-12", "-18", "-24", "-30", "-36", "-42", "20",
                                 "50", "100", "200", "500", "1K", "2K", "5K", "10K", "20K"}));
    // Frequency labels sit 2 pixels under the -42 dB line, centred on theirs.
    QCOMPARE(l.grid.labels.at(12).rect, QRectF(15, 347, 30, 15));
    QCOMPARE(l.grid.labels.last().rect, QRectF(555, 347, 30, 15));
    // The rectangle is centred on y 15, the 24 dB line, and ends at the plot's left edge, x 30.
    QCOMPARE(l.grid.labels.first().rect, QRectF(5, 6, 25, 18));
}

void tst_Chartview::chartDataLimitsFrequenciesAndCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("held");

    QTest::newRow("31 bands") << 31 << 31;
    QTest::newRow("no data yet") << -1 << -1;
    // A count from the records beyond the 31 bands there are.
    QTest::newRow("40 from the records") << 40 << 31;
    QTest::newRow("below -1") << -7 << -1;
}

void tst_Chartview::chartDataLimitsFrequenciesAndCount()
{
    QFETCH(int, count);
    QFETCH(int, held);

    auto chart = shownChart();
    ChartData data;
    for (int j = 0; j < ChartData::MaxBands; ++j) {
        // Even bands lie above the 20 kHz limit and odd ones below 20 Hz, so both ends are tried.
        data.F[j] = j % 2 ? 5.0f : 30000.0f;
        data.G[j] = 6;
        data.Q[j] = 1;
    }
    data.count = count;
    chart->setChartData(data);
    QCOMPARE(chart->getSegNum(), held);
    for (int j = 0; j < ChartData::MaxBands; ++j) {
        // Only bands in use are limited. With a held count of -1 every j takes the first branch,
        // and the frequencies must come back as they went in.
        const float expected = j >= held ? data.F[j] : (j % 2 ? 20.0f : 20000.0f);
        QCOMPARE(chart->chartData().F[j], expected);
    }
    // A count of -1 leaves no summed curve at all, whereas a count of 0 still has one.
    QCOMPARE(chart->sumCurvePoints().isEmpty(), held == -1);

    // The count can also be set through the property, which has to apply the same upper limit.
    chart->setProperty("param_num", 99);
    QCOMPARE(chart->getSegNum(), 31);
}

void tst_Chartview::resets_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("num");
    QTest::addColumn<QVector<float>>("frequencies");   // of bands 0..n-1 that the reset sets
    QTest::addColumn<int>("untouchedFrom");           // first band whose frequency it keeps

    QTest::newRow("output 31") << true << 31
                               << QVector<float>{20,   25,   32,   40,   50,   63,   80,   100,   125,   160,   200,
                                                 250,  316,  400,  500,  629,  800,  1001,  1250,  1600,  2000,  2500,
                                                 3152, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000}
                               << 31;
    QTest::newRow("output 15") << true << 15
                               << QVector<float>{40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000,
                                                 14000, 16000}
                               << 15;
    QTest::newRow("input 5") << false << 5 << QVector<float>{50, 155, 512, 2000, 7508} << 5;
    // Only five input frequencies are defined. Bands 5 to 7 still get the new gain and Q but keep
    // their frequency.
    QTest::newRow("input 8 keeps bands 5..7") << false << 8 << QVector<float>{50, 155, 512, 2000, 7508} << 5;
}

void tst_Chartview::resets()
{
    QFETCH(bool, output);
    QFETCH(int, num);
    QFETCH(QVector<float>, frequencies);
    QFETCH(int, untouchedFrom);

    auto chart = shownChart();
    ChartData before;
    before.count = 31;
    for (int j = 0; j < 31; ++j) {
        // These values differ from anything a reset sets, so a band that was left alone can be
        // recognised.
        before.F[j] = 700.0f + j;
        before.G[j] = -3;
        before.Q[j] = 2;
    }
    chart->setChartData(before);
    QSignalSpy reset(chart.get(), &Chartview::resetSig);
    if (output)
        chart->resetOutChart(num);
    else
        chart->resetInChart(num);

    const ChartData &d = chart->chartData();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(d.count, num);
    for (int j = 0; j < frequencies.size(); ++j)
        QCOMPARE(d.F[j], frequencies[j]);
    for (int j = 0; j < 31; ++j) {
        // Bands past the reset ones must keep their frequency, and so must bands the reset has no
        // frequency for.
        if (j >= untouchedFrom && j >= frequencies.size())
            QCOMPARE(d.F[j], before.F[j]);
        // Gain and Q follow the count alone: 0 dB and 0.6 for the bands below num, the old values
        // from there on.
        QCOMPARE(d.G[j], j < num ? 0.0f : -3.0f);
        QCOMPARE(d.Q[j], j < num ? 0.6f : 2.0f);
    }
}

void tst_Chartview::cutTypes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bypass");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("cornerDb");

    // Family 2 order 2: four sections summing to -17.33 dB at the corner.
    QTest::newRow("code 9") << 9 << 0 << 2 << 2 << -17.33;
    // Bypass flattens the curve only; family and order are still stored.
    QTest::newRow("code 9 bypassed") << 9 << 1 << 2 << 2 << 0.0;
    // Family 1 order 1: Q 0.28 and 0.89.
    QTest::newRow("code 0") << 0 << 0 << 1 << 1 << -(20 * std::log10(1 / 0.28) + 20 * std::log10(1 / 0.89));
    QTest::newRow("code 30 keeps family and order") << 30 << 0 << 2 << 2 << -17.33;
}

void tst_Chartview::cutTypes()
{
    QFETCH(int, code);
    QFETCH(int, bypass);
    QFETCH(int, family);
    QFETCH(int, order);
    QFETCH(double, cornerDb);

    auto chart = shownChart();
    // Starts every row from code 9, so that a code leaving family and order alone, like 30, shows
    // the 2 and 2 set here.
    chart->setCutType(0, 9, 0);
    chart->setCutType(0, code, bypass);
    QCOMPARE(chart->getType_H(), family);
    QCOMPARE(int(chart->chartData().hpOrder), order);
    QCOMPARE(chart->chartData().hpBypass, bypass);

    // No bands: the summed curve is the high-pass alone; put its corner on
    // a point of the summed grid.
    ChartData data;
    // 0 and not -1, because with -1 there would be no summed curve to read.
    data.count = 0;
    data.hpFreq = GeqResponse::sumGridFrequency(400);
    data.lpFreq = 20000;
    chart->setChartData(data);
    // The list begins at grid index SumGridFirst, which has to be subtracted to find point 400.
    // The 1000 Hz passed to pointOf below does not matter, as only y is compared; 0.05 pixels is
    // 0.01 dB.
    const QPointF corner = chart->sumCurvePoints().at(400 - GeqResponse::SumGridFirst);
    QVERIFY2(qAbs(corner.y() - chart->pointOf(1000, float(cornerDb)).y()) < 0.05,
             qPrintable(QString::number(corner.y())));
}

void tst_Chartview::bandCurveLevels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("deqPass");
    QTest::addColumn<double>("atCentre");
    QTest::addColumn<double>("farBelow");

    QTest::newRow("peaking") << 0 << true << 6.0 << 0.0;
    QTest::newRow("code 127 peaks too") << 127 << true << 6.0 << 0.0;
    // A shelf reaches half its gain in dB at its centre frequency and all of it far below.
    QTest::newRow("low shelf") << 1 << true << 3.0 << 6.0;
    QTest::newRow("type 3 is flat") << 3 << true << 0.0 << 0.0;
    QTest::newRow("dynamic flag off") << 0 << false << 0.0 << 0.0;
}

void tst_Chartview::bandCurveLevels()
{
    QFETCH(int, type);
    QFETCH(bool, deqPass);
    QFETCH(double, atCentre);
    QFETCH(double, farBelow);

    auto chart = shownChart();
    // Sets the dynamic flag of band 2 alone. With it off the band must draw flat although it holds
    // 6 dB.
    chart->setDEQPass(deqPass, 2);
    ChartData data;
    data.count = 3;
    for (int j = 0; j < 3; ++j) {
        data.F[j] = 1000;
        data.Q[j] = 0.707f;
    }
    // Band 2 carries the gain; the other two are flat peaks.
    data.G[2] = 6;
    data.F[2] = GeqResponse::bandGridFrequency(150);
    data.type[2] = type;
    chart->setChartData(data);
    chart->updateBandCurve(2);
    const QVector<QPointF> &band = chart->bandCurvePoints();
    QCOMPARE(band.size(), 245);
    // 0.02 dB at 5 pixels per dB.
    const double tolerance = 0.02 * 5;
    // The band curve starts at grid index 8, so index 150, where band 2 is centred, is the point
    // at 142.
    QVERIFY2(qAbs(band.at(150 - 8).y() - chart->pointOf(1000, float(atCentre)).y()) < tolerance,
             qPrintable(QString::number(band.at(150 - 8).y())));
    QVERIFY(qAbs(band.first().y() - chart->pointOf(1000, float(farBelow)).y()) < tolerance);

    // The summed curve adds the two flat bands' 0 dB.
    const float f = chart->frequencyOfX(float(band.at(150 - 8).x()));
    // Band and summed curve use different grids, so the point nearest in x is searched for. It is
    // not exactly at the same frequency, hence the wider tolerance of 0.5 pixels, or 0.1 dB.
    int nearest = 0;
    for (int i = 0; i < chart->sumCurvePoints().size(); ++i) {
        if (qAbs(chart->sumCurvePoints()[i].x() - chart->xOfFrequency(f))
            < qAbs(chart->sumCurvePoints()[nearest].x() - chart->xOfFrequency(f)))
            nearest = i;
    }
    QVERIFY(qAbs(chart->sumCurvePoints()[nearest].y() - chart->pointOf(f, float(atCentre)).y()) < 0.5);
}

void tst_Chartview::zeroQStaysFinite()
{
    auto chart = shownChart();
    ChartData data;
    data.count = 31;
    for (int j = 0; j < 31; ++j) {
        // Third-octave steps from 20 Hz. The last one, 20480 Hz, is above the range and is limited
        // when the data is set.
        data.F[j] = 20.0f * std::pow(2.0f, j / 3.0f);
        data.G[j] = 12;
        // A filter formula that divides by Q would turn this into infinity or NaN, which would
        // then spoil the whole summed curve.
        data.Q[j] = 0;
    }
    // Gives one band each of types 1 and 2, so that more than the peaking formula meets a Q of 0.
    data.type[4] = 1;
    data.type[5] = 2;
    chart->setChartData(data);
    chart->selectSegment(4);
    for (const QPointF &p : chart->sumCurvePoints())
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    for (const QPointF &p : chart->bandCurvePoints())
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
}

void tst_Chartview::undefinedQueriesGiveZero()
{
    auto chart = shownChart();
    chart->resetOutChart(31);
    chart->setBandType(3, 2);
    // Nothing is selected yet. A cut handle, selected next, has no Q either, so both cases must
    // give 0 instead of reading the band array out of range.
    QCOMPARE(chart->getCurQ(), 0.0f);
    chart->selectSegment(Chartview::LpHandle);
    QCOMPARE(chart->getCurQ(), 0.0f);
    chart->selectSegment(3);
    QCOMPARE(chart->getCurQ(), 0.6f);
    QCOMPARE(chart->getShelf(3), 2);
    // -1 and 31 are the first indices outside the bands on each side.
    QCOMPARE(chart->getShelf(-1), 0);
    QCOMPARE(chart->getShelf(31), 0);
    // A selection outside the bands in use changes nothing.
    chart->selectSegment(40);
    QCOMPARE(chart->pEQ_N_Value(), 3);
}

void tst_Chartview::handlesNeedACount()
{
    auto chart = shownChart();
    ChartData data;
    data.count = 0;
    data.hpFreq = 100;
    data.lpFreq = 10000;
    chart->setChartData(data);
    // The high-pass handle needs a count of 0, the low-pass one of 1.
    QVERIFY(!chart->cutHitRect(0).isEmpty());
    QVERIFY(chart->cutHitRect(1).isEmpty());
    // r = 365 / 24 = 15: squares of 25 around (x of 100 Hz, -6 dB).
    QCOMPARE(chart->cutHitRect(0).size(), QSizeF(25, 25));
    // The rectangle is centred on the handle's drawn point, so a press aimed with pointOf hits it.
    QCOMPARE(chart->cutHitRect(0).center(), chart->pointOf(100, -6));

    // Markers only while tracing; untraced ones keep their last rectangles.
    chart->setTracer(false);
    // Each change of the tracer is followed by a reset, so the rectangles read below come from a
    // layout made under the new setting.
    chart->resetOutChart(31);
    QVERIFY(chart->bandHitRect(0).isEmpty());
    chart->setTracer(true);
    chart->resetOutChart(31);
    // Band 0 is at 20 Hz and 0 dB, the point (30, 135), with half of 25 on each side.
    QCOMPARE(chart->bandHitRect(0), QRectF(30 - 12.5, 135 - 12.5, 25, 25));
    // The count is now 31, which satisfies the low-pass handle as well.
    QVERIFY(!chart->cutHitRect(1).isEmpty());
}

void tst_Chartview::bypassText()
{
    auto chart = shownChart();
    chart->resetOutChart(31);
    const QImage active = chart->picture().toImage();
    QSignalSpy pass(chart.get(), &Chartview::passChange);

    chart->setEQPass(false);
    // setEQPass changes what getPass returns but must leave the picture alone; setPass, called
    // next, emits the signal and draws the text.
    QCOMPARE(chart->picture().toImage(), active);
    QVERIFY(!chart->getPass());
    chart->setPass(false);
    QCOMPARE(pass.count(), 1);
    QCOMPARE(pass.first().first().toBool(), false);
    const QImage bypassed = chart->picture().toImage();
    QVERIFY(bypassed != active);

    // The words lie over the plot's middle: white where the flat curve was.
    int white = 0;
    // Reads one row of device pixels, at logical y 170, and counts pure white.
    for (int x = 0; x < bypassed.width(); ++x)
        white += bypassed.pixelColor(x, 2 * 170) == QColor(Qt::white);
    QVERIFY2(white > 100, qPrintable(QString::number(white)));

    chart->setPass(true);
    // Switching back must restore the picture exactly, with nothing of the text left.
    QCOMPARE(chart->picture().toImage(), active);
}

void tst_Chartview::autoUpdateGatesRedraws()
{
    auto chart = shownChart();
    chart->resetOutChart(31);
    chart->selectSegment(4);
    // A pixmap's cache key changes when its content is modified, so an equal key later shows that
    // no drawing took place, which comparing images could not.
    const qint64 before = chart->picture().cacheKey();
    const QImage shown = chart->picture().toImage();

    chart->setAutoUpdate(false);
    ChartData data = chart->chartData();
    data.G[10] = 12;
    chart->setChartData(data);
    chart->setvalue_G(11, -9);
    // The new data is held at once and the selection stays; only the drawing waits.
    QCOMPARE(chart->picture().cacheKey(), before);
    QCOMPARE(chart->chartData().G[11], -9.0f);
    QCOMPARE(chart->pEQ_N_Value(), 4);

    chart->setAutoUpdate(true);
    // Switching updates back on redraws with the pending data and also clears the selection, so
    // callers who need it must select again.
    QCOMPARE(chart->pEQ_N_Value(), -1);
    QVERIFY(chart->picture().toImage() != shown);
}

void tst_Chartview::pictureIsSharpAtRatioTwo()
{
    auto chart = shownChart();
    ChartData gridOnly;
    // With -1 only the grid is drawn, so no curve or marker can cross the column examined below.
    gridOnly.count = -1;
    chart->setChartData(gridOnly);
    const QImage image = chart->picture().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // Twice 590 and twice 365 device pixels.
    QCOMPARE(image.size(), QSize(1180, 730));

    // The 0 dB line at y 135, between the vertical lines at 300 and 400 Hz:
    // whole device rows of white and black, nothing in between.
    const int x = 2 * int(chart->xOfFrequency(350));
    QVector<int> rows;
    for (int y = 2 * 130; y < 2 * 140; ++y) {
        const QColor c = image.pixelColor(x, y);
        // A line that does not lie on whole device pixels would be smoothed into grey rows and
        // fail here.
        QVERIFY2(c == QColor(Qt::white) || c == QColor(Qt::black), qPrintable(c.name()));
        if (c == QColor(Qt::white))
            rows.append(y);
    }
    // The line is 0.8 wide, 1.6 device pixels, and so fills one or two rows.
    QVERIFY(!rows.isEmpty() && rows.size() <= 2);
    QVERIFY(rows.first() >= 2 * 135 - 1 && rows.last() <= 2 * 135 + 1);
}

int main(int argc, char *argv[])
{
    // Has to come before the application is constructed, since Qt reads the scale factor at that
    // point. The image tests depend on the ratio of 2.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_Chartview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chartview.moc"
