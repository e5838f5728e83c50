/*
 * Turns FIR coefficients into a response curve in widget pixels and keeps it as two pictures:
 * background holds the grid alone, composite the grid with the curve on top. A setter stores its
 * values and, while autoUpdate is on, runs updateCurve, which designs the coefficients unless they
 * are external or bypassed, samples the response into points and strokes them over a fresh copy of
 * the grid. Until the first resize has made a background, nothing is sampled or drawn; the resize
 * then runs the chain itself. Painting is a plain copy of composite.
 */
#include "dfirdrawview.h"

#include "curvestroke.h"
#include "filtertypes.h"
#include "loggrid.h"
#include "logging.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <vector>

// One line per tap or coefficient: switched off with "console.fir.debug=false".
Q_LOGGING_CATEGORY(lcFir, "console.fir", QtWarningMsg)

namespace {

bool thickFrequency(int f)
{
    return f == 10 || f == 100 || f == 1000 || f == 10000 || f == 24000;
}

bool labelledFrequency(int f)
{
    switch (f) {
    case 20: case 50: case 100: case 200: case 500:
    case 1000: case 2000: case 5000: case 10000: case 20000:
        return true;
    default:
        return false;
    }
}

} // namespace

DFirDrawView::DFirDrawView(QWidget *parent)
    : QWidget(parent)
{
    // The array has no initialiser of its own, so getFirData before the first design would
    // otherwise read indeterminate values.
    std::fill(std::begin(coefficients), std::end(coefficients), 1.0);
}

// Works from its arguments and the class constants alone, so a layout can be computed without a
// widget. A size of 650 x 330 leaves a plot of 600 x 300 inside the margins.
DFirDrawView::Layout DFirDrawView::layoutFor(QSize size, int floorDb)
{
    Layout l;
    l.plotH = size.height() - marginTop - marginBottom;
    l.plotW = size.width() - marginLeft - marginRight;
    l.plotLeft = marginLeft;
    l.plotTop = marginTop;
    l.mapping = PlotMapping(QRect(l.plotLeft, l.plotTop, l.plotW, l.plotH), fMin, fMax, topDb, floorDb);
    l.pxPerDb = l.mapping.pxPerDb();
    l.pxPerLn = l.mapping.pxPerLn();

    const QColor white(255, 255, 255);
    ChartGrid &g = l.grid;

    // dB lines every 6 dB with the running y held in single precision; every
    // other one labelled, from the top.
    const float step = float(6 * l.pxPerDb);
    float y = float(l.plotTop);
    bool labelled = true;
    // With a floor of -96 this gives 19 lines, 12, 6, 0 and so on down to -96, and labels every 12
    // dB. A floor off the 6 dB raster, such as -100, ends the lines at -96, and none of them then
    // gets the stronger floor width.
    for (int v = topDb; v >= floorDb; v -= 6, y += step, labelled = !labelled) {
        const int row = int(y);
        if (labelled)
            g.labels.append({QRectF(marginLeft / 2 - (marginLeft - 1) / 2 - 5, row - 9, marginLeft, 20),
                             QString::number(v) + QStringLiteral("dB"), Qt::AlignRight | Qt::AlignVCenter});
        const qreal width = v == 0 || v == topDb || v == floorDb ? 0.8 : 0.5;
        g.lines.append({QLineF(l.plotLeft, row, l.plotLeft + l.plotW, row), width, white});
    }

    // Frequency lines 1-2-3..9 per decade, then 24 kHz at the end.
    const int labelTop = marginTop + l.plotH + marginBottom / 2 + 2 - (marginBottom - 1) / 2;
    // The step follows the decade: 10, 20 .. 100, 200 .. 1000, 2000 .. 10000, 20000. From 20000
    // the next step would pass 24000, so the last branch adds the 24 kHz line and leaves the loop.
    for (int f = int(fMin); f <= int(fMax);) {
        const int x = int(float(l.mapping.hzToX(f)));
        g.lines.append({QLineF(x, l.plotTop, x, l.plotTop + l.plotH), thickFrequency(f) ? 0.8 : 0.5, white});
        if (labelledFrequency(f)) {
            const QString text = f < 1000 ? QString::number(f) : QString::number(f / 1000) + QLatin1Char('K');
            g.labels.append({QRectF(x - 39, labelTop, 80, marginBottom), text, Qt::AlignHCenter | Qt::AlignTop});
        }
        if (f < 100) {
            f += 10;
        } else if (f < 1000) {
            f += 100;
        } else if (f < 10000) {
            f += 1000;
        } else if (f + 10000 <= 24000) {
            f += 10000;
        } else {
            if (fMax >= 24000) {
                const int last = int(float(l.mapping.hzToX(24000)));
                g.lines.append({QLineF(last, l.plotTop, last, l.plotTop + l.plotH), 0.8, white});
            }
            break;
        }
    }
    return l;
}

void DFirDrawView::computeLayout()
{
    Layout l = layoutFor(size(), floorDb);
    plotH = l.plotH;
    plotW = l.plotW;
    plotLeft = l.plotLeft;
    plotTop = l.plotTop;
    pxPerDb = l.pxPerDb;
    pxPerLn = l.pxPerLn;
    mapping = l.mapping;
    grid = std::move(l.grid);
    // The stored columns belong to the old mapping. No real step count is -1, so the next
    // samplePoints works them out again even for the same number of steps.
    columnXSteps = -1;
}

void DFirDrawView::drawGrid()
{
    // Needs the grid from computeLayout. The copy covers the whole of composite and so wipes the
    // curve; callers have to draw it again afterwards.
    background = grid.render(size(), devicePixelRatioF(), font());
    copyLayer(composite, background);
    update();
}

// Ends external mode: the next updateCurve outside bypass overwrites imported coefficients with a
// designed set. With autoUpdate off the values are just stored.
void DFirDrawView::setFirParam(int f1, int f2, quint8 windowCode, quint8 kindCode, float attenuationDb, int taps)
{
    freq1 = float(f1);
    freq2 = float(f2);
    window = windowCode;
    kind = kindCode;
    attenuation = attenuationDb;
    // The coefficient array holds orders up to 1024.
    order = std::clamp(taps, 0, FirDesign::MaxOrder);
    external = false;
    if (autoUpdate)
        updateCurve();
}

void DFirDrawView::setFirData(const double *coef, int count)
{
    count = std::clamp(count, 0, MaxCoefficients);
    if (coef)
        std::copy(coef, coef + count, coefficients);
    else
        count = 0;
    // Order + 1 stays the number of coefficients in use, so a null pointer or a count of 0 gives
    // order -1 and a response over no taps. Entries past count keep their former values.
    order = count - 1;
    external = true;
    if (autoUpdate)
        updateCurve();
}

void DFirDrawView::setBypass(bool on)
{
    bypass = on;
    if (autoUpdate)
        updateCurve();
}

void DFirDrawView::setDbFloor(int dB)
{
    floorDb = dB;
    // Before the first resize the resize does all of it.
    if (!laidOut())
        return;
    // Runs whatever autoUpdate says: the new grid has erased the curve from composite, and the old
    // points were mapped with the old floor.
    computeLayout();
    drawGrid();
    updateCurve();
}

void DFirDrawView::setAutoUpdate(bool on)
{
    autoUpdate = on;
    if (on)
        updateCurve();
}

// The copy follows count, not the present order, so asking for more than order + 1 values also
// hands out entries the filter does not use. The target needs room for count values, up to
// MaxCoefficients.
void DFirDrawView::getFirData(double *out, int count) const
{
    count = std::clamp(count, 0, MaxCoefficients);
    KT_CLOG(lcFir) << "getFirData:" << count;
    std::copy(coefficients, coefficients + count, out);
    for (int i = 0; i < count; ++i)
        KT_CLOG(lcFir) << "getFirData:" << i << coefficients[i];
}

void DFirDrawView::firHandle()
{
    FirDesign::FirParams params;
    params.freq1 = freq1;
    params.freq2 = freq2;
    params.window = window;
    params.kind = kind;
    params.attenuation = attenuation;
    params.order = order;
    KT_CLOG(lcFir) << "DFirDrawView::firHandle()" << int(window) << FirDesign::taperLength(order) << order + 1;

    // The window weights, one per tap, are collected just for the debug log; otherwise the vector
    // stays empty and the design gets a null pointer for them.
    const bool traceKaiser = window == WindowKaiser && lcFir().isDebugEnabled();
    std::vector<double> weights(traceKaiser ? size_t(order) + 1 : 0);
    FirDesign::firHandle(params, coefficients, traceKaiser ? weights.data() : nullptr);
    if (traceKaiser) {
        const float beta = FirDesign::kaiserBeta(attenuation);
        for (int n = 0; n <= order; ++n)
            KT_CLOG(lcFir) << "WinTypeVol[n]:" << weights[size_t(n)] << "n:" << n << "num_taps:" << order
                           << "beta:" << beta;
    }
}

double DFirDrawView::responseDb(int frequency) const
{
    if (bypass)
        return 0.0;
    return FirDesign::responseDb(coefficients, order + 1, frequency);
}

float DFirDrawView::gridFrequency(int steps, int j)
{
    return LogGrid::gridFrequency(steps, j);
}

// Fills points with one entry per grid frequency. Bypass takes the same path with a level of 0 dB
// throughout, so drawCurve needs no special case.
void DFirDrawView::samplePoints(int steps)
{
    std::vector<float> freq;
    std::vector<double> db;
    if (bypass) {
        freq.resize(size_t(steps) + 1);
        for (int j = 0; j <= steps; ++j)
            freq[size_t(j)] = gridFrequency(steps, j);
        db.assign(freq.size(), 0.0);
    } else {
        FirDesign::gridResponse(coefficients, order + 1, steps, freq, db);
    }
    // The grid and the mapping change only with the size: their columns are
    // worked out once for a step.
    if (columnXSteps != steps || columnX.size() != freq.size()) {
        columnXSteps = steps;
        columnX.resize(freq.size());
        for (size_t j = 0; j < freq.size(); ++j)
            columnX[j] = mapping.hzToX(freq[j]);
    }
    points.resize(int(freq.size()));
    for (size_t j = 0; j < freq.size(); ++j)
        points[int(j)] = QPointF(columnX[j], mapping.dbToY(db[j]));
}

void DFirDrawView::updateCurve()
{
    // Comes before the size test, so getFirData and responseDb see the new design even while the
    // widget has never been laid out.
    if (!bypass && !external)
        firHandle();
    // The first resize samples the curve for the size it then knows.
    if (!laidOut())
        return;
    samplePoints(LogGrid::FirSteps);
    drawCurve();
    update();
}

void DFirDrawView::drawCurve()
{
    if (!laidOut())
        return;
    // The path joins each point right of the last one taken; points that are
    // not finite (a level of minus infinity) are left out.
    QPolygonF path;
    path.reserve(points.size());
    for (const QPointF &p : qAsConst(points)) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        // Points that share an x or step back are dropped: of x = 50.2, 50.2, 50.1, 50.4 the first
        // and the last stay.
        if (path.isEmpty() || p.x() > path.last().x())
            path.append(p);
    }
    // The curve stays inside the clip: outside it the picture keeps the grid
    // copied with it.
    const QRect clip(plotLeft + 1, plotTop + 1, plotW, plotH);
    // Restoring just the clip removes the previous curve and leaves the labels around the plot
    // alone. It relies on drawGrid having made both pictures at the present size.
    copyLayer(composite, background, clip);
    QPainter painter(&composite);
    painter.setPen(QPen(QColor(0, 255, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(clip);
    // Several points share each device pixel column; the pen shows only
    // their span.
    const QPolygonF thinned = CurveStroke::thinnedToColumns(path, 1.0 / devicePixelRatioF());
    // The 2 pixel margin keeps segments just outside the clip whose pen width or square cap still
    // reaches into it.
    CurveStroke::drawPolyline(painter, thinned, QRectF(clip).adjusted(-2, -2, 2, 2));
}

void DFirDrawView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawPixmap(0, 0, composite);
}

void DFirDrawView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The order matters: the grid needs the layout, and the curve needs the mapping and the fresh
    // background. It ignores autoUpdate, since a picture of the old size would not fit the widget.
    computeLayout();
    drawGrid();
    if (!bypass && !external)
        firHandle();
    samplePoints(LogGrid::FirResizeSteps);
    drawCurve();
    update();
}
