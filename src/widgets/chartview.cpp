/*
 * Draws an equaliser response and lets the mouse edit it: band areas, their summed curve, numbered
 * markers and two cut handles go over a cached grid into one composite picture, which paintEvent
 * copies to the screen. A resize has to build the layout and grid first, as redraws stop without
 * them. With nothing selected the whole picture is redrawn; with a selection, the other bands'
 * areas are cached in a layer and redrawSelection works on top of it. Drawing also records the hit
 * rectangles that the next mouse press is tested against, and drags report through valueChange.
 */
#include "chartview.h"

#include "curvestroke.h"
#include "logging.h"
#include "uilog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTopDb = 24;
constexpr float kBottomDb = -42;
constexpr float kHandleDb = -6;
// Stands for "no exit recorded" and is compared exactly, so it has to lie far from the x of any
// curve point.
constexpr float kNoExit = -10000;
// These bounds hold for Q set by dragging; the setters store what they are given.
constexpr float kMinQ = 0.3f;
constexpr float kMaxQ = 15.0f;
// Room around a marker's circle for its pen and antialiased edge.
constexpr int kSpriteMargin = 2;

const QString kFont = QStringLiteral("Norasi");

QPoint roundedPos(const QMouseEvent *event)
{
    // lround takes halves away from zero, so 10.5 becomes 11. Hit test, press position and drags
    // work in these whole pixels.
    const QPointF p = event->localPos();
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

int sideOf(int handle)
{
    // Whatever is not HpHandle counts as side 1, so the caller checks first that a cut handle is
    // meant.
    return handle == Chartview::HpHandle ? 0 : 1;
}

} // namespace

Chartview::Chartview(QWidget *parent)
    : QWidget(parent)
{
    // Qt needs the type registered to carry it through queued connections; the static does this
    // once for all charts.
    static const int registered = qRegisterMetaType<GEQ_Param>("GEQ_Param");
    Q_UNUSED(registered)
    data.count = -1;
    initBandColors();
}

void Chartview::initBandColors()
{
    for (QColor &c : bandColor)
        c = QColor(100, 100, 100, 150);
}

int Chartview::heldCount() const
{
    // A count of -1 means no data and becomes 0 here, so the loops over bands need no test of
    // their own.
    return std::clamp(data.count, 0, MaxBands);
}

// ---- layout and grid ------------------------------------------------------

Chartview::Layout Chartview::layoutFor(int width, int height)
{
    // Works from the two sizes alone and touches no member. A widget of 700 by 365 gets a plot of
    // 650 by 330: 66 dB at 5 px each, 0 dB at y = 15 + 24 * 5 = 135 and the bottom line at 345.
    Layout l;
    l.plotLeft = 30;
    l.plotTop = 15;
    l.plotWidth = float(width - 25 - 15 - 10);
    l.plotHeight = float(height - 10 - 15 - 10);
    l.rightX = int(l.plotLeft + l.plotWidth);
    l.mapping = PlotMapping(QRect(int(l.plotLeft), int(l.plotTop), int(l.plotWidth), int(l.plotHeight)), 20, 20000,
                            kTopDb, kBottomDb);
    // Single precision, as the grid and the area outlines work in it.
    l.pxPerDb = float(l.mapping.pxPerDb());
    l.pxPerLn = float(l.mapping.pxPerLn());
    l.zeroDbY = float(l.mapping.dbToY(0));

    const QColor white(255, 255, 255);
    const QColor faint(255, 255, 255, 100);
    const int left = int(l.plotLeft);
    const int right = int(l.plotLeft + l.plotWidth);
    ChartGrid &g = l.grid;

    // Every 3 dB a line, every 6 dB a label; the offset runs in single precision.
    float d = 0;
    float bottomOffset = 0;
    for (int level = int(kTopDb); level >= int(kBottomDb); level -= 3) {
        // The line's y is cut to a whole pixel from the running offset, so the last one may lie a
        // little above plotTop + plotHeight. bottomY keeps where it was really drawn, and the
        // vertical lines and the curves end there.
        const int y = int(l.plotTop + d);
        if (level % 6 == 0)
            g.labels.append({QRectF(l.plotLeft - 25, l.plotTop + d - 9, 25, 18), QString::number(level),
                             Qt::AlignHCenter | Qt::AlignTop});
        const bool strong = level == int(kTopDb) || level == 0 || level == int(kBottomDb);
        g.lines.append({QLineF(left, y, right, y), 0.8, strong ? white : faint});
        l.bottomY = y;
        bottomOffset = d;
        d += 3 * l.pxPerDb;
    }

    const int labelTop = int(l.plotTop + bottomOffset + 2);
    g.labels.append({QRectF(int(l.plotLeft - 15), labelTop, 30, 15), QStringLiteral("20"), Qt::AlignCenter});
    g.lines.append({QLineF(l.plotLeft, l.plotTop, l.plotLeft, l.bottomY), 0.8, white});

    QVector<int> frequencies;
    // Gives 30 to 90, 100 to 900 and 1000 to 9000; 10000 follows. 20 and 20000 are the plot's
    // edges and are added apart, in white.
    for (int decade = 10; decade <= 1000; decade *= 10) {
        for (int k = decade == 10 ? 3 : 1; k <= 9; ++k)
            frequencies.append(k * decade);
    }
    frequencies.append(10000);
    auto labelFor = [&](int f, int x) {
        // The labelled frequencies from 1000 up are whole thousands, so the integer division loses
        // nothing: 5000 becomes "5K".
        const QString text = f < 1000 ? QString::number(f) : QString::number(f / 1000) + QLatin1Char('K');
        g.labels.append({QRectF(int(x - 15), labelTop, 30, 15), text, Qt::AlignCenter});
    };
    for (int f : frequencies) {
        const int x = int(l.plotLeft + int(l.mapping.hzToX(f) - l.plotLeft));
        g.lines.append({QLineF(x, l.plotTop, x, l.bottomY), 0.8, faint});
        if (f == 50 || f == 100 || f == 200 || f == 500 || f == 1000 || f == 2000 || f == 5000 || f == 10000)
            labelFor(f, x);
    }
    g.lines.append({QLineF(right, l.plotTop, right, l.bottomY), 0.8, white});
    labelFor(20000, right);
    return l;
}

void Chartview::computeLayout()
{
    // Copies the layout into the members that drawing and mouse handling read, then renders the
    // grid. RangeChange goes out when the new mapping is in place but before the curves are
    // redrawn.
    widgetWidth = float(width());
    widgetHeight = float(height());
    Layout l = layoutFor(width(), height());
    plotLeft = l.plotLeft;
    plotTop = l.plotTop;
    plotWidth = l.plotWidth;
    plotHeight = l.plotHeight;
    rightX = l.rightX;
    bottomY = l.bottomY;
    pxPerDb = l.pxPerDb;
    pxPerLn = l.pxPerLn;
    zeroDbY = l.zeroDbY;
    mapping = l.mapping;
    grid = std::move(l.grid);
    drawGrid();
    emit RangeChange();
}

void Chartview::drawGrid()
{
    // Rendered once per layout; redraws copy this picture instead of drawing lines and labels
    // again.
    background = grid.render(size(), devicePixelRatioF(), QFont(kFont, 9, QFont::Normal));
}

// ---- mapping --------------------------------------------------------------

float Chartview::xOfFrequency(float f) const
{
    return float(mapping.hzToX(f));
}

float Chartview::frequencyOfX(float x) const
{
    return float(mapping.xToHz(x));
}

float Chartview::responseY(float dB) const
{
    return float(mapping.dbToY(dB));
}

QPointF Chartview::pointOf(float f, float dB) const
{
    return QPointF(xOfFrequency(f), responseY(dB));
}

float Chartview::cutPermille(int index) const
{
    // Place of the cut across the plot in thousandths: 0 at 20 Hz, 500 in the middle, 1000 at
    // 20000 Hz. setCutFromPermille goes the other way.
    const double f = index == 0 ? data.hpFreq : data.lpFreq;
    return float((mapping.hzToX(f) - plotLeft) / (plotWidth / 1000.0f));
}

QRectF Chartview::bandHitRect(int band) const
{
    // The square recorded when the marker was last drawn. A band outside the arrays gives an empty
    // rectangle, which contains no point.
    return band >= 0 && band < MaxBands ? bandRect[band] : QRectF();
}

QRectF Chartview::cutHitRect(int side) const
{
    return side == 0 || side == 1 ? cutRect[side] : QRectF();
}

// ---- data -----------------------------------------------------------------

void Chartview::setChartData(const ChartData &block)
{
    data = block;
    applyChartData();
}

// Counts come from the channel records: more than the arrays hold draws the
// 31 there are.
void Chartview::applyChartData()
{
    data.count = std::clamp(data.count, -1, MaxBands);
    // Only bands in use are brought into the frequency range; entries beyond the count stay as
    // they came.
    for (int j = 0; j < heldCount(); ++j)
        data.F[j] = std::clamp(data.F[j], float(minFreq), float(maxFreq));
    redrawAll();
}

void Chartview::setSegNum(int count)
{
    // Stores the count without drawing; the next redraw shows it.
    data.count = std::clamp(count, -1, MaxBands);
}

void Chartview::initChart()
{
    data = initialData;
    applyChartData();
}

void Chartview::resetBands(int num)
{
    // The callers fill in the frequencies first, because applyChartData clamps and draws them
    // here. With -1 no band is touched and the chart goes back to its bare grid. resetSig follows
    // once the new state is drawn.
    num = std::clamp(num, -1, MaxBands);
    for (int j = 0; j < num; ++j) {
        data.G[j] = 0;
        data.Q[j] = 0.6f;
    }
    data.count = num;
    applyChartData();
    emit resetSig();
}

void Chartview::resetInChart(int num)
{
    const float freqs[] = {50, 155, 512, 2000, 7508};
    // Five frequencies are copied whatever num is, so bands from the sixth on keep theirs.
    std::copy(std::begin(freqs), std::end(freqs), data.F);
    resetBands(num);
}

void Chartview::resetOutChart(int num)
{
    static const float thirtyOne[MaxBands] = {20,   25,   32,   40,   50,   63,    80,    100,   125,   160,  200,
                                             250,  316,  400,  500,  629,  800,   1001,  1250,  1600,  2000, 2500,
                                             3152, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    static const float fifteen[15] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000};
    // A num other than MaxBands takes the table of fifteen and leaves the later entries as they
    // were.
    if (num == MaxBands)
        std::copy(std::begin(thirtyOne), std::end(thirtyOne), data.F);
    else
        std::copy(std::begin(fifteen), std::end(fifteen), data.F);
    resetBands(num);
}

void Chartview::setAutoUpdate(bool on)
{
    // While this is off the setters store their values but the redraws return at once, so a whole
    // set can be loaded and then drawn a single time when it is switched on again.
    if (!on) {
        autoUpdate = false;
        return;
    }
    autoUpdate = true;
    // The selection is dropped without a selectChang signal.
    selected = -1;
    if (widgetWidth != -1)
        redrawAll();
}

void Chartview::SelectSeg(int num)
{
    selectSegment(num);
}

void Chartview::selectSegment(int num)
{
    // Accepts -1 for none, a band in use or one of the two handles; another number leaves the
    // selection as it is. Unlike a mouse press, this emits no selectChang.
    if (num != -1 && !isBand(num) && num != HpHandle && num != LpHandle)
        return;
    selected = num;
    if (!autoUpdate)
        return;
    if (num == -1) {
        redrawAll();
        return;
    }
    // The cached layer leaves out the selected band's area, so it is rebuilt for num before
    // redrawSelection copies it.
    paintOtherAreas(num);
    redrawSelection();
}

void Chartview::setCutType(int which, int code, int bypass)
{
    int family = 0;
    int order = 0;
    // With an unknown code only the bypass flag changes; family and order keep their last valid
    // values.
    const bool known = GeqResponse::decodeChartCutType(code, family, order);
    if (which == 0) {
        data.hpBypass = bypass;
        if (known) {
            data.hpFamily = family;
            data.hpOrder = order;
        }
    } else if (which == 1) {
        data.lpBypass = bypass;
        if (known) {
            data.lpFamily = family;
            data.lpOrder = order;
        }
    }
    // The summed curve reads the cuts from these tables, so they are filled before the redraw.
    // Both are set, whichever cut changed.
    cuts.setCutTable(0, data.hpFamily, int(data.hpOrder), data.hpBypass);
    cuts.setCutTable(1, data.lpFamily, int(data.lpOrder), data.lpBypass);
    redraw();
}

void Chartview::storeCut(int side, int hz)
{
    // Keeps each cut inside its own range; a side other than 0 or 1 changes nothing.
    if (side == 0)
        data.hpFreq = std::clamp(hz, hpMin, hpMax);
    else if (side == 1)
        data.lpFreq = std::clamp(hz, lpMin, lpMax);
}

void Chartview::setHLP_VAL(int index, int value)
{
    // Works whatever is selected, while setCutValue needs a selected cut handle.
    storeCut(index, value);
    redraw();
}

void Chartview::setType_H(int num)
{
    data.hpFamily = num;
    redraw();
}

void Chartview::setType_L(int num)
{
    data.lpFamily = num;
    redraw();
}

void Chartview::setBandValue(float (ChartData::*field)[MaxBands], int index, float value)
{
    // The limit is the array size, not the count, so a band can be filled before it is shown. The
    // value itself is stored without a clamp.
    if (index < 0 || index >= MaxBands)
        return;
    (data.*field)[index] = value;
    redraw();
}

void Chartview::setvalue_F(int index, float value)
{
    setBandValue(&ChartData::F, index, value);
}

void Chartview::setvalue_G(int index, float value)
{
    setBandValue(&ChartData::G, index, value);
}

void Chartview::setvalue_Q(int index, float value)
{
    setBandValue(&ChartData::Q, index, value);
}

void Chartview::setvalue_Q(float value)
{
    // Shared by every chart: a stream of values from a control acts on every
    // third one.
    static int qThrottle = 0;
    // A skipped call drops its value rather than keeping it for later. The counter runs before the
    // selection is checked, so calls without a selected band count too.
    if (++qThrottle <= 2)
        return;
    qThrottle = 0;
    if (selected < 0 || selected >= MaxBands)
        return;
    data.Q[selected] = value;
    redrawSelection();
}

void Chartview::setEQ_Value(int index, float g, float q, float f)
{
    if (index < 0 || index >= MaxBands)
        return;
    // Takes gain, Q and frequency in this order and draws once for all three.
    data.G[index] = g;
    data.Q[index] = q;
    data.F[index] = f;
    redraw();
}

void Chartview::setBandType(int index, int value)
{
    if (index < 0 || index >= MaxBands)
        return;
    data.type[index] = value;
    redraw();
}

void Chartview::setShilf()
{
    if (selected < 0 || selected >= MaxBands)
        return;
    // Switches between 127 and 0; a band of some other type goes to 127 first.
    data.type[selected] = data.type[selected] == 127 ? 0 : 127;
    redraw();
}

void Chartview::setPass(bool pass)
{
    // False draws the bypass text over the curves. setEQPass stores the same flag without a redraw
    // or a signal.
    eqPass = pass;
    redraw();
    emit passChange(pass);
}

void Chartview::setEQPass(bool pass)
{
    eqPass = pass;
}

void Chartview::setTracer(bool on)
{
    tracer = on;
}

void Chartview::setDEQPass(bool pass, int num)
{
    if (num >= 0 && num < GeqResponse::DeqFlags)
        deqPass[num] = pass;
}

void Chartview::setGEQPass(bool pass)
{
    geqPass = pass;
}

void Chartview::setGEqQType(bool qtype)
{
    geqQType = qtype;
}

void Chartview::setQarrows(bool arrows)
{
    qarrows = arrows;
}

void Chartview::setCandrag(bool on)
{
    candrag = on;
}

void Chartview::setGainrange(int max, int min)
{
    // The maximum comes first here, while the frequency ranges take the minimum first. dragBand
    // hands both to std::clamp, which requires gainMin not to exceed gainMax.
    gainMax = max;
    gainMin = min;
}

void Chartview::setFreqRange(int min, int max)
{
    // Both limits are taken only from a pair inside 20 to 20000. Otherwise one limit moves to its
    // end and the other stays: (10, 5000) sets the minimum to 20 and leaves the maximum.
    if (min < 20) {
        minFreq = 20;
    } else if (max <= 20000) {
        minFreq = min;
        maxFreq = max;
    } else {
        maxFreq = 20000;
    }
}

void Chartview::setHpRange(int min, int max)
{
    setCutRange(hpMin, hpMax, min, max);
}

void Chartview::setLpRange(int min, int max)
{
    setCutRange(lpMin, lpMax, min, max);
}

void Chartview::setCutRange(int &low, int &high, int min, int max) const
{
    // Measured against the chart's current frequency range, so setFreqRange has to come before the
    // two cut ranges. The data is not clamped again until a cut is next stored.
    if (min < minFreq) {
        low = minFreq;
    } else if (max <= maxFreq) {
        low = min;
        high = max;
    } else {
        high = maxFreq;
    }
}

void Chartview::updateBandCurve(int index)
{
    // Recalculates the points only; nothing is painted.
    if (isBand(index))
        computeBandCurve(index);
}

int Chartview::getShelf(int num) const
{
    return num >= 0 && num < MaxBands ? data.type[num] : 0;
}

float Chartview::getCurQ() const
{
    return selected >= 0 && selected < MaxBands ? data.Q[selected] : 0.0f;
}

// ---- curves ---------------------------------------------------------------

void Chartview::computeBandCurve(int j)
{
    // response and bandPoints are shared by all bands, so a band has to be painted before the next
    // one is computed.
    GeqResponse::bandCurve(data, deqPass, j, response);
    bandPoints.resize(int(response.size()));
    for (size_t i = 0; i < response.size(); ++i)
        bandPoints[int(i)] = pointOf(response[i].freq, response[i].db);
}

void Chartview::computeSumCurve()
{
    GeqResponse::sumCurve(data, deqPass, cuts, response);
    sumPoints.resize(int(response.size()));
    for (size_t i = 0; i < response.size(); ++i)
        sumPoints[int(i)] = pointOf(response[i].freq, response[i].db);
}

void Chartview::drawBandArea(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(areaColor, Qt::Dense3Pattern));
    lastX = lastY = -1;
    // Points at or left of the plot's edge each start the outline afresh, so
    // only the last outline can enclose anything.
    QPolygonF outline;
    for (const QPointF &pt : qAsConst(bandPoints)) {
        const float x = float(pt.x());
        const float y = float(pt.y());
        if (lastX <= plotLeft) {
            outline.clear();
            // The extra corner on the 0 dB line is needed only when the curve does not begin on
            // it.
            if (y != zeroDbY)
                outline.append(QPointF(plotLeft, zeroDbY));
            outline.append(QPointF(x, y));
        } else if (x > lastX) {
            // Holding y inside the plot gives a band that leaves the scale a flat edge instead of
            // an area beyond the grid.
            outline.append(QPointF(x, std::clamp(y, plotTop, float(bottomY))));
        } else {
            // A point that does not lie right of the last one is dropped, so the outline keeps
            // running from left to right.
            continue;
        }
        lastX = x;
        lastY = y;
    }
    // Leads the outline back to the 0 dB line at the right edge, so the closing side runs along
    // that line.
    if (!bandPoints.isEmpty() && float(bandPoints.last().y()) != zeroDbY)
        outline.append(QPointF(rightX, zeroDbY));
    CurveStroke::fillPolygon(painter, outline);
}

void Chartview::drawSumCurve(QPainter &painter)
{
    painter.setPen(QPen(sumColor, 2));
    painter.setBrush(Qt::NoBrush);
    polyline.clear();
    lastX = lastY = -1;
    float exitX = kNoExit;
    bool below = true;
    const float bottom = float(bottomY);
    // The curve comes back at the x of the last point outside, on the edge where it left.
    auto edge = [&] { return QPointF(exitX, below ? bottom : plotTop); };
    // Ends the open piece on the plot's edge and draws it. Further points outside find the
    // polyline empty, draw nothing and just move exitX along.
    auto flush = [&](float x, float y) {
        if (polyline.isEmpty())
            return;
        polyline.append(QPointF(x, y));
        CurveStroke::drawPolyline(painter, polyline);
        polyline.clear();
    };

    // Broken where it leaves the plot, resumed at the edge where it comes back.
    for (const QPointF &pt : qAsConst(sumPoints)) {
        const float x = float(pt.x());
        const float y = float(pt.y());
        // lastX moves only in this branch, so it runs until a point right of the plot's edge lies
        // inside the scale. Points outside note the side they are on; a point inside starts the
        // line afresh.
        if (lastX <= plotLeft) {
            if (y > bottom) {
                exitX = x;
                below = true;
            } else if (y < plotTop) {
                exitX = x;
                below = false;
            } else {
                polyline.clear();
                if (exitX != kNoExit) {
                    polyline.append(edge());
                    exitX = kNoExit;
                }
                polyline.append(QPointF(x, y));
                lastX = x;
                lastY = y;
            }
            continue;
        }
        if (plotTop < y && y < bottom) {
            // An empty polyline together with a recorded exit means that the curve is just coming
            // back into the plot.
            if (!polyline.isEmpty() || exitX == kNoExit) {
                polyline.append(QPointF(x, y));
            } else {
                polyline.append(edge());
                exitX = kNoExit;
            }
            if (x >= rightX)
                break;
        } else if (y <= plotTop) {
            exitX = x;
            flush(x, plotTop);
            below = false;
        } else {
            exitX = x;
            flush(x, bottom);
            below = true;
        }
    }
    // Draws the piece still open at the end, which flush has not seen because the curve did not
    // leave the plot again.
    if (!polyline.isEmpty())
        CurveStroke::drawPolyline(painter, polyline);
}

// A marker without a ring: its circle, fill and number.
void Chartview::paintMarker(QPainter &painter, int j, QPointF centre, int r) const
{
    painter.setPen(Qt::white);
    painter.setBrush(bandColor[j]);
    painter.drawEllipse(centre, r, r);
    painter.setFont(QFont(kFont, 10, QFont::Normal));
    painter.drawText(QRectF(centre.x() - r / 2.0, centre.y() - r / 2.0, r, r), Qt::AlignCenter,
                     QString::number(j + 1));
}

// The plain markers drawn once per size and copied during a drag; a picture
// is far cheaper to copy than a circle and a number are to draw.
const QPixmap &Chartview::markerSprite(int j, int r)
{
    const qreal dpr = devicePixelRatioF();
    // A new radius or pixel ratio rebuilds the pictures of all bands. The colours are not
    // compared, so pictures already made keep theirs.
    if (spriteRadius != r || spriteRatio != dpr) {
        spriteRadius = r;
        spriteRatio = dpr;
        // A radius of 10 makes a picture of 24 by 24, or 48 by 48 physical pixels at a ratio of 2.
        const int side = 2 * (r + kSpriteMargin);
        const QPointF centre(r + kSpriteMargin, r + kSpriteMargin);
        for (int k = 0; k < MaxBands; ++k) {
            QPixmap sprite(QSize(side, side) * dpr);
            sprite.setDevicePixelRatio(dpr);
            sprite.fill(Qt::transparent);
            QPainter painter(&sprite);
            painter.setRenderHint(QPainter::Antialiasing);
            paintMarker(painter, k, centre, r);
            // Ended before the picture is stored, so it is not shared while a painter is still
            // active on it.
            painter.end();
            markerSprites[k] = sprite;
        }
    }
    return markerSprites[j];
}

void Chartview::drawBandMarker(QPainter &painter, int j, bool ring, int ringWidth)
{
    if (!tracer)
        return;
    const float y = responseY(data.G[j]);
    const float x = xOfFrequency(std::trunc(data.F[j]));
    const int r = height() / 24;
    const qreal half = (r + 10) / 2.0;
    // At a widget height of 365 r is 15, so the square that takes the mouse is 25 px wide, while
    // the circle measures 30 px across.
    bandRect[j] = QRectF(std::trunc(x) - half, std::trunc(y) - half, r + 10, r + 10);
    const QPointF centre(x, y);
    // A frequency of 0 Hz or less has no place on the axis.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;

    if (ring) {
        painter.setPen(QPen(QColor(0, 255, 0), ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
        painter.setBrush(bandColor[j]);
        painter.drawEllipse(centre, r, r);
        painter.setFont(QFont(kFont, 10, QFont::Normal));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x - r / 2.0, y - r / 2.0, r, r), Qt::AlignCenter, QString::number(j + 1));
    } else {
        // Shifted by radius and margin, so that the picture's middle falls on the marker's centre.
        painter.drawPixmap(centre - QPointF(r + kSpriteMargin, r + kSpriteMargin), markerSprite(j, r));
    }
    if (j != selected)
        return;
    const QString text = QStringLiteral("F:") + QString::number(double(data.F[j]), 'g', 6) + QStringLiteral("Hz Q:")
        + QString::number(double(data.Q[j]), 'f', 1) + QStringLiteral(" G:")
        + QString::number(double(data.G[j]), 'f', 1) + QStringLiteral("dB");
    // From 1 dB up the text goes below the marker, otherwise above it. The truncation makes 0.9 dB
    // count as 0, which puts the text above.
    const qreal top = std::trunc(data.G[j]) > 0 ? y + 30 - r / 2.0 : y - 30 - r / 2.0;
    painter.setFont(QFont(kFont, 10, QFont::Normal));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x - 100, top, 200, r), Qt::AlignCenter, text);
}

void Chartview::drawCutHandle(QPainter &painter, int side, bool ring, int ringWidth)
{
    // A count of -1, no data, hides both handles.
    if (side < 0 || side > 1 || !cutShown[side] || data.count < side)
        return;
    const float x = xOfFrequency(float(side == 0 ? data.hpFreq : data.lpFreq));
    // The handles stay at a fixed level; only their x carries a value.
    const float y = responseY(kHandleDb);
    const int r = height() / 24;
    const QPointF centre(x, y);
    const qreal half = (r + 10) / 2.0;
    cutRect[side] = QRectF(x - half, y - half, r + 10, r + 10);
    if (!std::isfinite(x))
        return;

    painter.setPen(Qt::white);
    if (ring) {
        painter.setPen(QPen(QColor(0, 255, 0), ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    }
    painter.setBrush(QColor(100, 100, 100, 150));
    painter.drawEllipse(centre, r, r);

    QFont font(kFont);
    // Below 24 px of height r is 0, and Qt refuses a point size that is not positive.
    font.setPointSize(std::max(r, 1));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x - r, y - r, 2 * r, 2 * r), Qt::AlignCenter,
                     side == 0 ? QStringLiteral("H") : QStringLiteral("L"));
}

void Chartview::drawBypassText(QPainter &painter)
{
    QFont font(kFont);
    // The size follows the plot, 60 points at 5 px per dB, with a floor of 1 for a plot that has
    // no height.
    font.setPointSizeF(std::max(12.0 * pxPerDb, 1.0));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(plotLeft, plotTop, plotWidth, plotHeight), Qt::AlignCenter, QStringLiteral("EQ BYPASS"));
}

// ---- redraws --------------------------------------------------------------

void Chartview::redraw()
{
    // With a selection the cached layer spares recalculating the other bands' areas.
    if (selected == -1)
        redrawAll();
    else
        redrawSelection();
}

void Chartview::redrawAll()
{
    // background is null until the first layout has been made.
    if (!autoUpdate || background.isNull())
        return;
    copyLayer(composite, background);
    if (data.count == -1) {
        update();
        return;
    }
    QPainter painter(&composite);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = heldCount();
    // Painted from bottom to top: areas, summed curve, markers, handles. hitTest lists its
    // candidates in the same order, so the two have to change together.
    for (int j = 0; j < count; ++j) {
        computeBandCurve(j);
        drawBandArea(painter);
    }
    computeSumCurve();
    drawSumCurve(painter);
    for (int j = 0; j < count; ++j)
        drawBandMarker(painter, j, false, 1);
    drawCutHandle(painter, 0, false, 1);
    drawCutHandle(painter, 1, false, 1);
    if (!eqPass)
        drawBypassText(painter);
    painter.end();
    update();
}

void Chartview::paintOtherAreas(int except)
{
    // With -1 as except the layer takes in the area of each band in use.
    copyLayer(unselectedLayer, background);
    // Without a grid the copy is null as well, and a painter cannot work on a null picture.
    if (unselectedLayer.isNull())
        return;
    QPainter painter(&unselectedLayer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int j = 0; j < heldCount(); ++j) {
        if (j == except)
            continue;
        computeBandCurve(j);
        drawBandArea(painter);
    }
}

void Chartview::redrawSelection()
{
    // The layer exists once paintOtherAreas has run for a selection.
    if (!autoUpdate || unselectedLayer.isNull())
        return;
    copyLayer(composite, unselectedLayer);
    QPainter painter(&composite);
    painter.setRenderHint(QPainter::Antialiasing);
    // A band beyond the count (the host shrank it) is not drawn.
    const bool band = isBand(selected);
    if (band) {
        computeBandCurve(selected);
        drawBandArea(painter);
    }
    // The sum depends on the selected band too, so it cannot come from the cached layer.
    computeSumCurve();
    drawSumCurve(painter);
    for (int j = 0; j < heldCount(); ++j) {
        if (j != selected)
            drawBandMarker(painter, j, false, 1);
    }
    if (selected == HpHandle) {
        drawCutHandle(painter, 1, false, 1);
        drawCutHandle(painter, 0, true, 1);
    } else if (selected == LpHandle) {
        drawCutHandle(painter, 0, false, 1);
        drawCutHandle(painter, 1, true, 1);
    } else {
        drawCutHandle(painter, 0, false, 1);
        drawCutHandle(painter, 1, false, 1);
    }
    // Drawn last, so that the selected marker and its ring lie above their neighbours.
    if (band)
        drawBandMarker(painter, selected, true, 1);
    if (!eqPass)
        drawBypassText(painter);
    painter.end();
    update();
}

// ---- mouse ----------------------------------------------------------------

int Chartview::hitTest(QPointF p)
{
    hitList.clear();
    // Only bands in use are tested, because rectangles from an earlier, larger count may still be
    // stored. Where markers overlap the higher band wins, and a handle wins over a band.
    for (int d = 0; d < heldCount(); ++d) {
        if (bandRect[d].contains(p))
            hitList.append(d);
    }
    if (cutHitTest[0] && cutRect[0].contains(p))
        hitList.append(HpHandle);
    if (cutHitTest[1] && cutRect[1].contains(p))
        hitList.append(LpHandle);
    // The last one drawn lies on top.
    return hitList.isEmpty() ? -1 : hitList.takeLast();
}

void Chartview::setBandFreq(int index, int hz)
{
    // Stores without drawing; dragBand redraws after it has set the gain as well.
    if (isBand(index))
        data.F[index] = float(std::clamp(hz, minFreq, maxFreq));
}

void Chartview::trySetBandFreq(int index, int hz)
{
    setBandFreq(index, hz);
}

void Chartview::setCutHitTest(bool hp, bool lp)
{
    cutHitTest[0] = hp;
    cutHitTest[1] = lp;
}

void Chartview::setCutValue(int index, int hz)
{
    // Acts only while a cut handle is selected, but index and not the selection says which cut is
    // changed.
    if (selected != HpHandle && selected != LpHandle)
        return;
    storeCut(index, hz);
    redrawSelection();
}

void Chartview::setCutFromX(int index, int x)
{
    if ((selected != HpHandle && selected != LpHandle) || (index != 0 && index != 1))
        return;
    const double current = index == 0 ? data.hpFreq : data.lpFreq;
    int hz = 0;
    // The edges are set directly, as the conversion from pixels would give a little less than
    // 20000 and the cast would cut it to 19999. A cut already at that end needs no redraw.
    if (x <= plotLeft) {
        if (current == 20)
            return;
        hz = 20;
    } else if (x >= plotLeft + plotWidth) {
        if (current == 20000)
            return;
        hz = 20000;
    } else {
        hz = int(frequencyOfX(float(x)));
    }
    storeCut(index, hz);
    redrawSelection();
}

int Chartview::setCutFromPermille(int index, int permille)
{
    if (selected != HpHandle && selected != LpHandle)
        return 0;
    int hz = 0;
    // 500 lies halfway on the logarithmic axis and gives 632 Hz. The result is read back after
    // storeCut, so the caller gets the frequency as clamped, or 0 when no cut handle is selected.
    if (permille == 0)
        hz = 20;
    else if (permille == 1000)
        hz = 20000;
    else
        hz = int(frequencyOfX(plotLeft + plotWidth / 1000.0f * float(permille)));
    storeCut(index, hz);
    redrawSelection();
    return int(index == 0 ? data.hpFreq : data.lpFreq);
}

void Chartview::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    const QPoint pos = roundedPos(event);
    pressX = pos.x();
    pressY = pos.y();
    selected = hitTest(pos);
    // The layer is renewed before the signal, so a slot that changes a value in response already
    // redraws on the layer of the new selection.
    paintOtherAreas(selected);
    emit selectChang(selected);
    if (selected == -1) {
        KT_CLOG(lcUi) << "没有选中段子";
        hit = false;
        return;
    }
    hit = true;
    // dragQ adds the whole distance from the press to this value. Adding it to the current Q would
    // count the same distance again at each move.
    if (isBand(selected))
        pressQ = data.Q[selected];
    redrawSelection();
}

void Chartview::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = roundedPos(event);
    releaseX = pos.x();
    releaseY = pos.y();
    // Ends the drag; the selection stays.
    pressed = false;
}

void Chartview::mouseMoveEvent(QMouseEvent *event)
{
    if (!candrag)
        return;
    // Shared by every chart: a drag redraws on every third move.
    static int moveThrottle = 0;
    // Skipped moves cause no drift, since a handled one works from the pointer's position or its
    // full distance from the press.
    if (++moveThrottle <= 2)
        return;
    moveThrottle = 0;
    if (!pressed || !hit || selected == -1)
        return;
    const QPoint pos = roundedPos(event);
    // Compared for equality, so holding both buttons down drags nothing.
    if (event->buttons() == Qt::LeftButton) {
        if (isBand(selected))
            dragBand(pos.x(), pos.y());
        else if (selected == HpHandle || selected == LpHandle)
            dragCut(sideOf(selected), pos.x());
    } else if (event->buttons() == Qt::RightButton) {
        if (isBand(selected))
            dragQ(pos.x());
    }
}

void Chartview::dragBand(int x, int y)
{
    const float level = float(mapping.yToDb(y));
    // Past an edge the band goes to the end of the scale, and setBandFreq then holds it inside the
    // configured range.
    if (x <= plotLeft)
        setBandFreq(selected, 20);
    else if (x >= plotLeft + plotWidth)
        setBandFreq(selected, 20000);
    else
        setBandFreq(selected, int(frequencyOfX(float(x))));
    // At 5 px per dB with the plot's top at 15, a pointer at y = 85 means 24 - 70 / 5 = 10 dB,
    // before the gain range is applied.
    data.G[selected] = std::clamp(level, float(gainMin), float(gainMax));
    redrawSelection();
    emitValue(selected);
}

void Chartview::dragCut(int side, int x)
{
    if (!cutDraggable[side])
        return;
    const double current = side == 0 ? data.hpFreq : data.lpFreq;
    // Beyond the edge the cut goes to the end of the scale once; repeated moves out there return
    // without another redraw or signal.
    if (x <= plotLeft) {
        if (data.hpFreq == data.lpFreq || current == cutMinFreq[side] || current == 20)
            return;
        storeCut(side, 20);
    } else if (x >= plotLeft + plotWidth) {
        if (data.hpFreq == data.lpFreq || current == cutMaxFreq[side] || current == 20000)
            return;
        storeCut(side, 20000);
    } else {
        // Two limits apply: the dragging range here, then the cut's own range in storeCut.
        const float hz = std::clamp(frequencyOfX(float(x)), float(cutMinFreq[side]), float(cutMaxFreq[side]));
        storeCut(side, int(hz));
    }
    // The cuts may not cross.
    if (side == 0 && data.hpFreq > data.lpFreq)
        data.hpFreq = data.lpFreq;
    else if (side == 1 && data.lpFreq < data.hpFreq)
        data.lpFreq = data.hpFreq;
    redrawSelection();
    emitValue(selected);
}

void Chartview::dragQ(int x)
{
    const int dx = x - pressX;
    // A move of one pixel leaves Q alone. Ten pixels make 1.0: from 1.0, 10 px to the right give
    // 2.0, and 20 px to the left give -1.0, which is held at 0.3.
    if (std::abs(dx) > 1) {
        // t in single precision, its tenths counted in double: 0.6 + 1.5 is
        // 2.0999999 and stays below the 2.1 step.
        const float t = pressQ + float(dx) / 10.0f;
        const float q = float(std::trunc(double(t) * 10.0) / 10.0);
        data.Q[selected] = std::clamp(q, kMinQ, kMaxQ);
    }
    redrawSelection();
    emitValue(selected);
}

void Chartview::emitValue(int index)
{
    GEQ_Param param;
    if (isBand(index)) {
        param.gain = data.G[index];
        param.q = data.Q[index];
        // The fraction is cut off, 100.9 Hz is sent as 100, and frequencies up to 20000 fit into
        // 16 bits.
        param.freq = qint16(std::trunc(data.F[index]));
    } else {
        // A cut handle has no gain or Q to fill in; the receiver tells this case by the index.
        param.freq = qint16(std::trunc(index == HpHandle ? data.hpFreq : data.lpFreq));
    }
    param.index = qint16(index);
    emit valueChange(param);
}

// ---- Qt events ------------------------------------------------------------

void Chartview::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Until the first redraw composite is null, and drawing a null picture does nothing.
    painter.drawPixmap(0, 0, composite);
}

void Chartview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Comes first, because the redraws need the new mapping and a grid of the new size.
    computeLayout();
    redrawAll();
    // redrawAll draws no ring and leaves the cached layer at its old size; selecting again
    // rebuilds the layer and brings the ring back.
    if (selected != -1)
        selectSegment(selected);
    // Sent last, so a receiver finds the layout finished and, if drawing is on, the hit rectangles
    // renewed.
    emit sizeChange();
}
