/*
 * Feeds a real, shown view with parameters or coefficients and checks what it holds, where its
 * curve points lie and, in places, the pixels of its picture. The expected values come from
 * design(), which calls the filter math directly, and from layoutFor(), which gives the mapping to
 * pixels. compareCurve() joins the two. The number of points also tells what drew the curve: a
 * resize uses FirResizeSteps, while new parameters, coefficients or a new floor use FirSteps. Each
 * test that needs a view makes its own with shownView().
 */
#include "dfirdrawview.h"

#include "firdesign.h"
#include "loggrid.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The FIR response view: grid layout, the curve of designed and external
// coefficients against the filter math, and the bounds of its coefficient
// array. Runs at a device pixel ratio of 2 (see main).
class tst_DFirDrawView : public QObject
{
    Q_OBJECT

private slots:
    void dbGrid_data();
    void dbGrid();
    void frequencyGrid();
    void newViewDesignsOnFirstResize();
    void designedCurveMatchesFilterMath_data();
    void designedCurveMatchesFilterMath();
    void externalCurveMatchesFilterMath();
    void coefficientCountsStayInTheArray();
    void bypassDrawsFlatWithoutDesigning();
    void floorRedrawsWhileAutoUpdateIsOff();

private:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;
    static std::unique_ptr<DFirDrawView> shownView();
    // The filter math's own design of the same parameters.
    static std::vector<double> design(int freq1, int freq2, int window, int kind, float attenuation, int order);
    // Compares the view's points with the level of h at each grid point.
    static void compareCurve(const DFirDrawView &view, const double *h, int taps, int steps, int floorDb);
};

std::unique_ptr<DFirDrawView> tst_DFirDrawView::shownView()
{
    auto view = std::make_unique<DFirDrawView>();
    // The size is set before showing because the expected mappings are computed for exactly kWidth
    // x kHeight.
    view->resize(kWidth, kHeight);
    view->show();
    // Waits until the window is exposed, so the first resize has been handled and the view has its
    // first curve. A failure ends the program, since QVERIFY cannot be used in a function that
    // returns a value.
    if (!QTest::qWaitForWindowExposed(view.get()))
        qFatal("view not shown");
    return view;
}

std::vector<double> tst_DFirDrawView::design(int freq1, int freq2, int window, int kind, float attenuation,
                                             int order)
{
    FirDesign::FirParams params;
    params.freq1 = float(freq1);
    params.freq2 = float(freq2);
    params.window = quint8(window);
    params.kind = quint8(kind);
    params.attenuation = attenuation;
    params.order = order;
    // The buffer has room for the longest design whatever the order is; callers read the first
    // order + 1 values.
    std::vector<double> h(FirDesign::MaxTaps, 1.0);
    if (!FirDesign::firHandle(params, h.data()))
        qFatal("no design");
    return h;
}

// The view must be kWidth x kHeight when this is called, and floorDb must be its current floor. A
// failed check returns from this helper only, so the calling test is marked as failed but runs on.
void tst_DFirDrawView::compareCurve(const DFirDrawView &view, const double *h, int taps, int steps, int floorDb)
{
    const PlotMapping mapping = DFirDrawView::layoutFor(QSize(kWidth, kHeight), floorDb).mapping;
    const QVector<QPointF> &points = view.curvePoints();
    QCOMPARE(points.size(), steps + 1);
    // Every seventh point is enough to cover the whole curve.
    for (int j = 0; j <= steps; j += 7) {
        const float f = LogGrid::gridFrequency(steps, j);
        // The level is taken at the frequency cut to whole hertz, while x below uses the uncut
        // value. Using one value for both would move the expected points.
        const double level = FirDesign::responseDb(h, taps, int(f));
        QVERIFY(qAbs(points[j].x() - mapping.hzToX(f)) < 1e-3);
        // Deep nulls only need to be deep.
        if (level < -150)
            QVERIFY(points[j].y() > mapping.dbToY(-140));
        else
            QVERIFY2(qAbs(points[j].y() - mapping.dbToY(level)) < 1e-3,
                     qPrintable(QStringLiteral("point %1: %2 dB").arg(j).arg(level)));
    }
}

void tst_DFirDrawView::dbGrid_data()
{
    QTest::addColumn<int>("floor");
    QTest::addColumn<QVector<int>>("thickRows");   // line indexes from the top, 6 dB apart
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("labels");

    // From +12 to -96 is 108 dB, which makes 18 steps of 6 dB and so 19 lines. The thick ones are
    // the top, 0 dB at index 2 and the bottom at index 18.
    QTest::newRow("-96") << -96 << QVector<int>{0, 2, 18} << 19
                         << QStringList{"12dB", "0dB", "-12dB", "-24dB", "-36dB", "-48dB", "-60dB", "-72dB", "-84dB",
                                        "-96dB"};
    // The bottom edge of -32 dB gets no line.
    QTest::newRow("-32") << -32 << QVector<int>{0, 2} << 8 << QStringList{"12dB", "0dB", "-12dB", "-24dB"};
    QTest::newRow("-48") << -48 << QVector<int>{0, 2, 10} << 11
                         << QStringList{"12dB", "0dB", "-12dB", "-24dB", "-36dB", "-48dB"};
    QTest::newRow("-72") << -72 << QVector<int>{0, 2, 14} << 15
                         << QStringList{"12dB", "0dB", "-12dB", "-24dB", "-36dB", "-48dB", "-60dB", "-72dB"};
}

void tst_DFirDrawView::dbGrid()
{
    QFETCH(int, floor);
    QFETCH(QVector<int>, thickRows);
    QFETCH(int, lines);
    QFETCH(QStringList, labels);

    const DFirDrawView::Layout l = DFirDrawView::layoutFor(QSize(kWidth, kHeight), floor);
    // The plot leaves 40 pixels on the left, 10 at the top and right, and 20 at the bottom.
    QCOMPARE(l.plotLeft, 40);
    QCOMPARE(l.plotTop, 10);
    QCOMPARE(l.plotW, 550);
    QCOMPARE(l.plotH, 270);
    // With a floor of -96 this is 270 / 108 = 2.5 pixels for each dB, or 15 between lines.
    QCOMPARE(l.pxPerDb, 270.0 / (12 - floor));

    QVector<ChartGrid::Line> rows;
    for (const ChartGrid::Line &line : l.grid.lines) {
        if (line.line.dy() == 0)
            rows.append(line);
    }
    QCOMPARE(rows.size(), lines);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].width, thickRows.contains(i) ? 0.8 : 0.5);
        QCOMPARE(rows[i].line.x1(), 40.0);
        QCOMPARE(rows[i].line.x2(), 590.0);
        const double exact = 10 + i * 6 * l.pxPerDb;
        QVERIFY(rows[i].line.y1() <= exact && rows[i].line.y1() > exact - 1);
    }

    QStringList texts;
    for (const ChartGrid::Label &label : l.grid.labels) {
        if (label.text.endsWith(QLatin1String("dB"))) {
            texts << label.text;
            // A box from x -4 to 35, ending 5 pixels left of the plot, centred on its line.
            QCOMPARE(label.rect.left(), -4.0);
            QCOMPARE(label.rect.width(), 40.0);
            QCOMPARE(label.rect.height(), 20.0);
            QCOMPARE(label.flags, int(Qt::AlignRight | Qt::AlignVCenter));
        }
    }
    QCOMPARE(texts, labels);
    // This relies on the order of the labels: the 12dB label is first, and the frequency labels
    // end the list, which frequencyGrid() uses.
    QCOMPARE(l.grid.labels.first().rect.top(), 10.0 - 9);
}

void tst_DFirDrawView::frequencyGrid()
{
    const DFirDrawView::Layout l = DFirDrawView::layoutFor(QSize(kWidth, kHeight), -96);
    QVector<qreal> thick;
    int columns = 0;
    for (const ChartGrid::Line &line : l.grid.lines) {
        if (line.line.dx() != 0)
            continue;
        ++columns;
        QCOMPARE(line.line.y1(), 10.0);
        QCOMPARE(line.line.y2(), 280.0);
        if (line.width == 0.8)
            thick.append(line.line.x1());
    }
    // 10..90, 100..900, 1000..9000, 10000, 20000 and 24000 Hz.
    QCOMPARE(columns, 30);
    // The first thick line is the left edge of the plot and the last is the right edge at 590, or
    // 589 when the position is rounded down.
    QCOMPARE(thick.size(), 5);
    QCOMPARE(thick.first(), 40.0);
    QVERIFY(thick.last() == 589 || thick.last() == 590);

    QStringList texts;
    for (const ChartGrid::Label &label : l.grid.labels) {
        if (label.text.endsWith(QLatin1String("dB")))
            continue;
        texts << label.text;
        QCOMPARE(label.rect.top(), 283.0);
        QCOMPARE(label.rect.size(), QSizeF(80, 20));
        QCOMPARE(label.flags, int(Qt::AlignHCenter | Qt::AlignTop));
    }
    QCOMPARE(texts, QStringList({"20", "50", "100", "200", "500", "1K", "2K", "5K", "10K", "20K"}));
    QCOMPARE(l.grid.labels.last().rect.left(), std::trunc(float(l.mapping.hzToX(20000))) - 39);
}

void tst_DFirDrawView::newViewDesignsOnFirstResize()
{
    auto view = shownView();
    // A 99 Hz low-pass, rectangular window, order 256.
    const std::vector<double> h = design(99, 99, 0, 0, 0, 256);
    // An order of 256 means 257 coefficients, one more than the order, here and in the tests
    // below.
    std::vector<double> held(257);
    view->getFirData(held.data(), 257);
    for (int n = 0; n < 257; ++n)
        QCOMPARE(held[size_t(n)], h[size_t(n)]);
    compareCurve(*view, h.data(), 257, LogGrid::FirResizeSteps, -96);

    // The points below 10 Hz lie left of the plot.
    view->setFirParam(99, 99, 0, 0, 0, 256);
    // Setting the same parameters again redraws with FirSteps, so the count below belongs to that
    // grid and not to the one used by the resize.
    const auto left = std::count_if(view->curvePoints().begin(), view->curvePoints().end(),
                                    [](const QPointF &p) { return p.x() < 40; });
    QCOMPARE(int(left), 1096);
}

void tst_DFirDrawView::designedCurveMatchesFilterMath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("order");

    QTest::newRow("band-pass, Kaiser, 513 taps") << 2 << 6 << 512;
    QTest::newRow("high-pass, Hamming, 257 taps") << 1 << 4 << 256;
}

void tst_DFirDrawView::designedCurveMatchesFilterMath()
{
    QFETCH(int, kind);
    QFETCH(int, window);
    QFETCH(int, order);

    auto view = shownView();
    view->setFirParam(300, 3000, quint8(window), quint8(kind), 60, order);
    QCOMPARE(view->firOrder(), order);
    QVERIFY(!view->isExternal());

    const std::vector<double> h = design(300, 3000, window, kind, 60, order);
    std::vector<double> held(size_t(order) + 1);
    view->getFirData(held.data(), order + 1);
    // The view must hold the same coefficients as a direct design, before the curve drawn from
    // them is looked at.
    QCOMPARE(held, std::vector<double>(h.begin(), h.begin() + order + 1));
    compareCurve(*view, h.data(), order + 1, LogGrid::FirSteps, -96);
}

void tst_DFirDrawView::externalCurveMatchesFilterMath()
{
    auto view = shownView();
    // 600 coefficients are the order 599, and their values follow no design the view could have
    // made itself.
    std::vector<double> coef(600);
    for (size_t k = 0; k < coef.size(); ++k)
        coef[k] = std::sin(0.37 * double(k) + 0.1) * std::exp(-double(k) / 200.0) * 0.05;
    view->setFirData(coef.data(), 600);
    QCOMPARE(view->firOrder(), 599);
    QVERIFY(view->isExternal());
    compareCurve(*view, coef.data(), 600, LogGrid::FirSteps, -96);

    // A resize draws the same coefficients again instead of a design.
    view->resize(kWidth + 1, kHeight);
    // Goes back to the size that compareCurve() assumes. The detour is needed because setting the
    // size a widget already has causes no resize.
    view->resize(kWidth, kHeight);
    QCOMPARE(view->curvePoints().size(), LogGrid::FirResizeSteps + 1);
    std::vector<double> held(600);
    view->getFirData(held.data(), 600);
    QCOMPARE(held, coef);
    compareCurve(*view, coef.data(), 600, LogGrid::FirResizeSteps, -96);

    // Leaving the external state designs again.
    view->setFirParam(1000, 2000, 3, 1, 0, 256);
    QVERIFY(!view->isExternal());
    const std::vector<double> h = design(1000, 2000, 3, 1, 0, 256);
    view->getFirData(held.data(), 257);
    // held still has 600 entries, of which only the first 257 were overwritten, so the comparison
    // stops there.
    QVERIFY(std::equal(h.begin(), h.begin() + 257, held.begin()));
}

void tst_DFirDrawView::coefficientCountsStayInTheArray()
{
    auto view = shownView();
    // More coefficients than the 1025 the view holds: the rest is dropped.
    std::vector<double> many(2000, 0.001);
    // These two values mark the boundary: index 1024 is the last one held and 1025 the first one
    // dropped.
    many[1024] = 0.5;
    many[1025] = 7;
    view->setFirData(many.data(), 2000);
    QCOMPARE(view->firOrder(), 1024);
    // The -1 values show where getFirData() stopped. It is asked for 2000 but may write only the
    // 1025 it holds.
    std::vector<double> out(2000, -1.0);
    view->getFirData(out.data(), 2000);
    QCOMPARE(out[1024], 0.5);
    QCOMPARE(out[1025], -1.0);
    QCOMPARE(out[1999], -1.0);
    // A negative count must simply return; the call itself is the check.
    view->getFirData(out.data(), -5);

    // No coefficients: every level is minus infinity and nothing is drawn.
    view->setFirData(many.data(), 0);
    // The order is the count less one, so no coefficients gives -1. A null pointer counts as none
    // too, whatever count comes with it.
    QCOMPARE(view->firOrder(), -1);
    for (const QPointF &p : view->curvePoints())
        QVERIFY(!std::isfinite(p.y()));
    view->setFirData(nullptr, 10);
    QCOMPARE(view->firOrder(), -1);

    // Orders beyond the array are held to it.
    view->setFirParam(1000, 2000, 0, 0, 0, 5000);
    QCOMPARE(view->firOrder(), 1024);
    // A negative order is raised to 0, which is a single coefficient.
    view->setFirParam(1000, 2000, 0, 0, 0, -3);
    QCOMPARE(view->firOrder(), 0);
}

void tst_DFirDrawView::bypassDrawsFlatWithoutDesigning()
{
    auto view = shownView();
    view->setFirParam(1000, 1000, 0, 0, 0, 256);
    std::vector<double> lowPass(257);
    view->getFirData(lowPass.data(), 257);

    view->setBypass(true);
    // While bypassed, the new high-pass parameters must not replace the low-pass coefficients
    // already held.
    view->setFirParam(5000, 5000, 0, 1, 0, 256);
    std::vector<double> held(257);
    view->getFirData(held.data(), 257);
    QCOMPARE(held, lowPass);
    QCOMPARE(view->responseDb(1000), 0.0);

    const double zeroDb = DFirDrawView::layoutFor(QSize(kWidth, kHeight), -96).mapping.dbToY(0);
    // 0 dB is 12 dB below the top of the plot, at 2.5 pixels each: y 40.
    QCOMPARE(zeroDb, 10 + 12 * 2.5);
    for (const QPointF &p : view->curvePoints())
        QCOMPARE(p.y(), zeroDb);

    // The flat line lies on the 0 dB grid line, green over white, sharp.
    const QImage image = view->picture().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // Logical positions are doubled for the device pixels. At y 40 the line must be pure green,
    // and four logical pixels lower nothing of it may remain.
    QCOMPARE(image.pixelColor(2 * 310, 2 * 40), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(2 * 310, 2 * 44), QColor(Qt::black));
}

void tst_DFirDrawView::floorRedrawsWhileAutoUpdateIsOff()
{
    auto view = shownView();
    view->setAutoUpdate(false);
    // A pixmap's cache key changes when its contents are drawn anew, so an equal key means that no
    // redraw took place.
    const qint64 before = view->picture().cacheKey();
    view->setFirParam(300, 3000, 5, 2, 0, 512);
    QCOMPARE(view->picture().cacheKey(), before);
    QCOMPARE(view->curvePoints().size(), LogGrid::FirResizeSteps + 1);

    // The floor redraws grid and curve at once, with the parameters set so far.
    view->setDbFloor(-48);
    QVERIFY(view->picture().cacheKey() != before);
    // The vector from design() is a temporary, but it lives until the call ends, so the pointer
    // stays valid for the whole comparison.
    compareCurve(*view, design(300, 3000, 5, 2, 0, 512).data(), 513, LogGrid::FirSteps, -48);

    view->setFirParam(1000, 3000, 5, 2, 0, 512);
    // Switching updates on again must draw the parameters that were set while they were off,
    // without another setter call.
    view->setAutoUpdate(true);
    compareCurve(*view, design(1000, 3000, 5, 2, 0, 512).data(), 513, LogGrid::FirSteps, -48);
}

int main(int argc, char *argv[])
{
    // Must be set before the application object exists, because Qt reads it while starting up. The
    // pixel checks above depend on it.
    qputenv("QT_SCALE_FACTOR", "2");
    QLoggingCategory::setFilterRules(QStringLiteral("console.fir.debug=false"));
    QApplication app(argc, argv);
    tst_DFirDrawView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dfirdrawview.moc"
