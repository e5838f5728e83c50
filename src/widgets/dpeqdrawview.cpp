/*
 * Draws equalizer curves over a logarithmic frequency grid and lets the mouse edit the bands and
 * cuts of the current one. Setters change the stored records and note through owe() which picture
 * became stale; drawOwed does that work once, when a paint, a query or a pick needs it. The passes
 * build on one another: grid, then curves, then the live display, and shown names the picture to
 * paint. Mouse moves are gathered by dragTimer; onTimeMove then edits the record and owes a drag
 * step, which can reuse the unchanged curves kept in dragBase.
 */
#include "dpeqdrawview.h"

#include "biquad.h"
#include "chartgrid.h"
#include "curvestroke.h"
#include "logging.h"
#include "loggrid.h"

#include <QEvent>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcEqCurve, "console.eqcurve", QtWarningMsg)

namespace {

// Largest count setDEQ_Gain accepts. It indexes the band and liveGain arrays up to this number, so
// it must not exceed their size.
constexpr int MaxLiveCount = 30;
const QColor Green(0, 255, 0);

QPen plotPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Qt reports a point size of -1 for a font that was set in pixels; such a font grows by pixels
// instead.
QFont boldFont(QFont font, int extraPoints)
{
    font.setBold(true);
    if (extraPoints == 0)
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + extraPoints);
    else
        font.setPixelSize(font.pixelSize() + extraPoints);
    return font;
}

// Unlike std::clamp it has a defined result when low lies above high: low wins, so bounded(5, 4,
// 3) is 5.
template <typename T>
T bounded(T low, T value, T high)
{
    return std::max(low, std::min(high, value));
}

float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Each point is kept only when it lies right of the last one kept, so that
// the crowded low end of the grid draws no back-and-forth.
void appendRising(QPolygonF &polygon, const QPolygonF &points, int from, qreal lastX)
{
    for (int i = from; i < points.size(); ++i) {
        const QPointF &pt = points.at(i);
        if (pt.x() > lastX) {
            polygon.append(pt);
            lastX = pt.x();
        }
    }
}

QPolygonF openLine(const QPolygonF &points)
{
    QPolygonF line;
    if (points.isEmpty())
        return line;
    line.reserve(points.size());
    line.append(points.first());
    appendRising(line, points, 1, points.first().x());
    return line;
}

// Section types whose handle sits on the 0 dB line whatever gain is stored; bandAnchor and the
// level text in drawPoints both go by this test.
bool drawsAtZero(std::uint8_t bandType)
{
    using FilterType::SectionType;
    const SectionType s = Biquad::sectionTypeOf(bandType);
    return s == SectionType::BandPass || s == SectionType::Notch || s == SectionType::AllPass2b;
}

// Tests the raw type codes, whereas drawsAtZero goes by section type. A drag holds the gain of
// these bands at 0.
bool isAllPassBand(std::uint8_t bandType)
{
    return bandType == 3 || bandType == 4;
}

} // namespace

DPeqDrawView::DPeqDrawView(QWidget *parent)
    : QWidget(parent)
    , dragTimer(new QTimer(this))
{
    gainMax.fill(15.0f);
    gainMin.fill(-36.0f);
    gainEditable.fill(1);
    bandColor.fill(QColor(255, 0, 0));
    // One start gives one edit: mouseMoveEvent starts the timer again for the next batch of moves.
    dragTimer->setSingleShot(true);
    connect(dragTimer, &QTimer::timeout, this, &DPeqDrawView::onTimeMove);
}

DPeqDrawView::~DPeqDrawView() = default;

// ---------------------------------------------------------------- model

CurveData &DPeqDrawView::curveRecord(int id)
{
    // Creates a default record for an id not seen before, so a setter can be the first to mention
    // a curve. Lookups that must not create one go through curve() or currentRecord(), which
    // return null instead.
    return curves[id];
}

CurveData *DPeqDrawView::currentRecord()
{
    const auto it = curves.find(currentId);
    return it == curves.end() ? nullptr : &it->second;
}

const CurveData *DPeqDrawView::curve(int id) const
{
    const auto it = curves.find(id);
    return it == curves.end() ? nullptr : &it->second;
}

// Loops over bands take their end from here, so a record with a larger bandNum cannot lead them
// past the arrays.
int DPeqDrawView::bandCountOf(const CurveData &c) const
{
    return std::min<int>(c.bandNum, MaxBands);
}

bool DPeqDrawView::isBandInUse(const CurveData &c, int item) const
{
    return item >= 0 && item < bandCountOf(c);
}

uint DPeqDrawView::frequencyOf(const CurveData &c, int item) const
{
    if (isBandInUse(c, item))
        return c.band[size_t(item)].freq;
    if (item == CurvePicking::LowCut)
        return c.lowCut.freq;
    if (item == CurvePicking::HighCut)
        return c.highCut.freq;
    return 0;
}

FilterType::SectionType DPeqDrawView::sectionTypeOf(quint8 bandType)
{
    return Biquad::sectionTypeOf(bandType);
}

BiquadCoeffs DPeqDrawView::designSection(FilterType::SectionType type, float freqHz, float gainDb, float q,
                                         quint8 tableIndex)
{
    BiquadCoeffs coeffs;
    Biquad::designSection(type, freqHz, gainDb, q, tableIndex, coeffs);
    return coeffs;
}

SectionList DPeqDrawView::highCutSections(quint8 family, quint8 slope, float freqHz)
{
    return Crossover::highCutSections(family, slope, freqHz);
}

SectionList DPeqDrawView::lowCutSections(quint8 family, quint8 slope, float freqHz)
{
    return Crossover::lowCutSections(family, slope, freqHz);
}

std::complex<double> DPeqDrawView::sectionResponse(const BiquadCoeffs &coeffs, float freqHz)
{
    return Biquad::sectionResponse(coeffs, freqHz);
}

double DPeqDrawView::magnitudeDb(double re, double im)
{
    return Biquad::magnitudeDb(re, im);
}

float DPeqDrawView::gridFrequency(int steps, int j)
{
    return LogGrid::gridFrequency(steps, j);
}

// The rectangles are a by-product of drawing the points, so owed drawing is done first; otherwise
// a caller would get the positions from before the last setter. The two cut handles below work the
// same way.
QRectF DPeqDrawView::bandPointRect(int num) const
{
    drawOwed();
    return num >= 0 && num < MaxBands ? pointRect[size_t(num)] : QRectF();
}

QRectF DPeqDrawView::lcutHandleRect() const
{
    drawOwed();
    return lcutRect;
}

QRectF DPeqDrawView::hcutHandleRect() const
{
    drawOwed();
    return hcutRect;
}

const QPixmap &DPeqDrawView::displayedImage() const
{
    drawOwed();
    return shownImage();
}

// Picks the picture without drawing anything, so it is for callers that have already run drawOwed.
const QPixmap &DPeqDrawView::shownImage() const
{
    switch (shown) {
    case Pass::Grid:
        return gridImage;
    case Pass::Curves:
        return curveImage;
    case Pass::Display:
        break;
    }
    return displayImage;
}

float DPeqDrawView::gainLimitMax(int num) const
{
    return num >= 0 && num < MaxBands ? gainMax[size_t(num)] : 0.0f;
}

float DPeqDrawView::gainLimitMin(int num) const
{
    return num >= 0 && num < MaxBands ? gainMin[size_t(num)] : 0.0f;
}

float DPeqDrawView::liveGainOf(int num) const
{
    return num >= 0 && num < MaxBands ? liveGain[size_t(num)] : 0.0f;
}

// ---------------------------------------------------------------- setters

void DPeqDrawView::refresh()
{
    // With autoUpdate off a change rests in the records; switching it on again owes the curves for
    // all that was set in between.
    if (!autoUpdate)
        return;
    owe(Pass::Curves);
    update();
}

void DPeqDrawView::relayout()
{
    if (!autoUpdate)
        return;
    layoutPlot();
    // The grid has to be owed before the curves, because owing the grid cancels curves already
    // owed. The other order would leave a bare grid.
    owe(Pass::Grid);
    owe(Pass::Curves);
    update();
}

// Marks work without doing it, so ten setters in a row cost one redraw.
void DPeqDrawView::owe(Pass pass)
{
    switch (pass) {
    case Pass::Grid:
        // A new grid drops the curves drawn on the old one.
        gridOwed = true;
        curvesOwed = false;
        owedDragBand = NoBand;
        dropDragBase();
        break;
    case Pass::Curves:
        curvesOwed = true;
        owedDragBand = NoBand;
        dropDragBase();
        break;
    case Pass::Display:
        // The live display is drawn on a copy of the curve picture and changes nothing below it,
        // so the drag base and the other flags stay as they are.
        displayOwed = true;
        break;
    }
}

// Several steps of one drag before a paint keep the same band. If a setter has owed the curves in
// between, owedDragBand is already back at NoBand and stays there, and the next pass draws all of
// the curves.
void DPeqDrawView::oweDragStep(int band)
{
    // Only the dragged band changed: the base drawn for it still holds, unless
    // another change is owed as well.
    if (!curvesOwed)
        owedDragBand = band;
    curvesOwed = true;
}

void DPeqDrawView::dropDragBase()
{
    dragBaseValid = false;
}

void DPeqDrawView::drawOwed() const
{
    if (!gridOwed && !curvesOwed && !displayOwed)
        return;
    // The pictures and the point rectangles drawn with them are a cache of
    // the data: bringing them up to date changes nothing a reader sees.
    auto *self = const_cast<DPeqDrawView *>(this);
    // The flags are copied and cleared before any pass runs, so work owed during a pass would be
    // kept for the next call instead of being wiped at the end.
    const bool grid = gridOwed;
    const bool curves = curvesOwed;
    self->gridOwed = self->curvesOwed = self->displayOwed = false;
    if (grid)
        self->gridPass();
    // curvePass can end in composeDisplay itself. After a grid pass alone, composeDisplay finds no
    // curves on the new grid and returns, so the bare grid stays on show.
    if (curves)
        self->curvePass();
    else
        self->composeDisplay();
}

void DPeqDrawView::repaintIfAuto()
{
    if (autoUpdate)
        update();
}

void DPeqDrawView::setAutoUpdate(bool on)
{
    autoUpdate = on;
    if (on) {
        owe(Pass::Curves);
        update();
    }
}

void DPeqDrawView::setCurrentCurve(int id)
{
    currentId = id;
    refresh();
}

// An id of -1 empties the whole set. Colours live apart in curveColors and survive, so a curve set
// up again under the same id looks as before.
void DPeqDrawView::removeCurve(int id)
{
    if (id == -1)
        curves.clear();
    else
        curves.erase(id);
    refresh();
}

void DPeqDrawView::setBandNum(quint8 num, int id)
{
    curveRecord(id).bandNum = quint8(std::min<int>(num, MaxBands));
    // The base was drawn with the old number of bands. No repaint is asked for here: the new count
    // shows with the next redraw.
    dropDragBase();
}

void DPeqDrawView::setBypass(bool bypass, int id)
{
    curveRecord(id).bypass = bypass ? 1 : 0;
    refresh();
}

// Ignores a band at or beyond the curve's band count, so setBandNum has to come first. The record
// itself is created either way.
void DPeqDrawView::setBandValue(int num, float G, float Q, uint F, quint8 type, quint8 bypass, int id)
{
    CurveData &c = curveRecord(id);
    if (isBandInUse(c, num)) {
        EqBand &band = c.band[size_t(num)];
        // A value that is not a number would carry into every point drawn.
        band.gain = finiteOr(G, 0.0f);
        band.q = finiteOr(Q, 0.0f);
        band.freq = F;
        band.type = type;
        band.bypass = bypass;
    }
    refresh();
}

void DPeqDrawView::setLcut(uint F, quint8 family, quint8 slope, quint8 off, int id)
{
    curveRecord(id).lowCut = {F, family, slope, off};
    refresh();
}

void DPeqDrawView::setHcut(uint F, quint8 family, quint8 slope, quint8 off, int id)
{
    curveRecord(id).highCut = {F, family, slope, off};
    refresh();
}

void DPeqDrawView::setDEQ_Gain(int count, const float *gains)
{
    // Only the summed curve is needed here; the picture itself is composed
    // when a paint asks for it, so a hidden graph composes nothing per report.
    if (gridOwed || curvesOwed)
        drawOwed();
    // sumPoints has an entry once computeCurves has run for the current curve; without one there
    // is nothing to show live gains on.
    if (!sumPoints.contains(currentId) || count < 1 || count > MaxLiveCount || !gains)
        return;
    const CurveData *c = currentRecord();
    if (!c)
        return;
    for (int i = 0; i < count; ++i) {
        // With a set gain of -6 a report of -10 becomes -6 and one of 3 becomes 0; with a set gain
        // of 6 a report of 4 stays 4.
        const float set = c->band[size_t(i)].gain;
        const float live = finiteOr(gains[i], 0.0f);
        // A live gain moves from 0 towards the set gain and never past it.
        if (set < 0.0f)
            liveGain[size_t(i)] = std::min(std::max(live, set), 0.0f);
        else if (set > 0.0f)
            liveGain[size_t(i)] = std::max(std::min(live, set), 0.0f);
        else
            liveGain[size_t(i)] = 0.0f;
    }
    // Makes composeDisplay work out the live curves anew instead of using those of the previous
    // report.
    liveReady = false;
    owe(Pass::Display);
    repaintIfAuto();
}

// Limits are held inside the dB range: with a range of -20..12 a maximum of 15 becomes 12. A limit
// that is not finite falls back to its end of the range. A num of -1 sets all bands, and any other
// number outside the bands changes nothing.
void DPeqDrawView::setGainLimit(float max, float min, int num)
{
    const float top = float(dbTop);
    const float bottom = float(dbBottom);
    const float high = bounded(bottom, finiteOr(max, top), top);
    const float low = bounded(bottom, finiteOr(min, bottom), top);
    if (num == -1) {
        gainMax.fill(high);
        gainMin.fill(low);
    } else if (num >= 0 && num < MaxBands) {
        gainMax[size_t(num)] = high;
        gainMin[size_t(num)] = low;
    } else {
        return;
    }
    refresh();
}

void DPeqDrawView::setDbRange(float top, float bottom)
{
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return;
    // The fraction is cut off towards zero, so 15.7 becomes 15 and -36.9 becomes -36.
    dbTop = int(top);
    dbBottom = int(bottom);
    // The stored limits are narrowed for good: a limit of 15 cut to 12 by a smaller range remains
    // 12 when the range grows again.
    for (int i = 0; i < MaxBands; ++i) {
        gainMax[size_t(i)] = bounded(float(dbBottom), gainMax[size_t(i)], float(dbTop));
        gainMin[size_t(i)] = bounded(float(dbBottom), gainMin[size_t(i)], float(dbTop));
    }
    relayout();
}

// FreqRange lists the maximum first, so the order of the two values matters here and in the
// setters below.
DPeqDrawView::FreqRange DPeqDrawView::withinAxis(FreqRange range) const
{
    return {bounded(axisRange.min, range.max, axisRange.max), bounded(axisRange.min, range.min, axisRange.max)};
}

void DPeqDrawView::setFreqRange(uint max, uint min)
{
    // The axis goes first because the three ranges after it are cut to it. As with the gain
    // limits, a later, wider axis does not bring back what was cut.
    axisRange = {max, min};
    lcutRange = withinAxis(lcutRange);
    hcutRange = withinAxis(hcutRange);
    bandRange = withinAxis(bandRange);
    relayout();
}

void DPeqDrawView::setBandFreqRange(uint max, uint min)
{
    bandRange = withinAxis({max, min});
    refresh();
}

void DPeqDrawView::setLcutRange(uint max, uint min)
{
    lcutRange = withinAxis({max, min});
    refresh();
}

void DPeqDrawView::setHcutRange(uint max, uint min)
{
    hcutRange = withinAxis({max, min});
    refresh();
}

void DPeqDrawView::setQRange(float max, float min)
{
    qMax = max;
    qMin = min;
    refresh();
}

void DPeqDrawView::setPhaseRange(float top, float bottom)
{
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return;
    // Makes the range symmetric about 0 by taking the nearer end. With a dB range of -20..20, a
    // top of 18 and a bottom of -12 give 12 and -12. The values are levels on the dB axis, not
    // degrees, and layoutPlot turns them into phaseScale.
    const float half = std::min(std::fabs(std::min(top, float(dbTop))), std::fabs(std::max(bottom, float(dbBottom))));
    phaseTop = half;
    phaseBottom = -half;
}

void DPeqDrawView::setMargin(quint8 top, quint8 left, quint8 right, quint8 bottom)
{
    marginTop = top;
    marginLeft = left;
    marginRight = right;
    marginBottom = bottom;
    refresh();
}

void DPeqDrawView::setGridStep(quint8 db)
{
    // A step of 0 would keep the level loop in gridPass at the top line for ever.
    if (db == 0)
        return;
    gridStepDb = db;
    refresh();
}

void DPeqDrawView::setFreqLabels(const QList<short> &labels)
{
    freqLabels = labels;
    relayout();
}

void DPeqDrawView::setGainLabels(const QList<float> &labels)
{
    gainLabels = labels;
    relayout();
}

void DPeqDrawView::setPhaseLabels(const QList<float> &labels)
{
    phaseLabels = labels;
    relayout();
}

void DPeqDrawView::setCutHandleLevel(int db)
{
    cutLevelDb = db;
    refresh();
}

void DPeqDrawView::setPhaseMode(bool on)
{
    phaseMode = on;
    // The phase labels are part of the grid picture, so the grid is owed first. That drops the
    // curves, and refresh then owes them again when autoUpdate is on.
    owe(Pass::Grid);
    update();
    refresh();
}

void DPeqDrawView::setPlainMode(bool on)
{
    plainMode = on;
    relayout();
}

void DPeqDrawView::setBackgroundColor(const QColor &colour)
{
    backgroundColor = colour;
    if (!autoUpdate)
        return;
    // The colour is filled into the grid picture and the curves are drawn on a copy of it, so both
    // go out of date; the geometry holds and needs no new layout.
    owe(Pass::Grid);
    owe(Pass::Curves);
    update();
}

void DPeqDrawView::setBandColor(int num, const QColor &colour)
{
    if (num < 0 || num >= MaxBands)
        return;
    bandColor[size_t(num)] = colour;
    refresh();
}

void DPeqDrawView::setCurveColor(const QColor &colour, int id)
{
    curveColors[id] = colour;
    refresh();
}

void DPeqDrawView::setSelectPoint(quint8 item)
{
    // A band index from 0, or CurvePicking::LowCut or HighCut. Another number matches no item, and
    // then neither crosshair nor text line is drawn.
    selected = item;
    refresh();
}

void DPeqDrawView::setSelectStyle(quint8 style)
{
    // Style 0 marks the selected item with a crosshair, style 1 fills its point or handle green;
    // larger numbers count as 1.
    selectStyle = style > 1 ? 1 : style;
    refresh();
}

void DPeqDrawView::setPointShow(bool on)
{
    pointShow = on;
    refresh();
}

void DPeqDrawView::setPointNumShow(bool on)
{
    pointNumShow = on;
    refresh();
}

void DPeqDrawView::setAxisLabelShow(bool on)
{
    axisLabelShow = on;
    refresh();
}

void DPeqDrawView::setBandCurveShow(bool on)
{
    bandCurveShow = on;
    refresh();
}

void DPeqDrawView::setBypassTextShow(bool on)
{
    bypassTextShow = on;
    refresh();
}

void DPeqDrawView::setPointTextShow(bool on)
{
    pointTextShow = on;
    refresh();
}

void DPeqDrawView::setCutShow(bool on)
{
    // Redrawn at once: hidden handles must stop being pickable as they vanish.
    cutShow = on;
    refresh();
}

void DPeqDrawView::setDynCurveShow(bool on)
{
    dynCurveShow = on;
    // The band fill follows it as well as the live display.
    owe(Pass::Curves);
    repaintIfAuto();
}

void DPeqDrawView::setBandCurveFill(bool on)
{
    bandCurveFill = on;
    // The base holds band curves drawn with the old fill setting.
    dropDragBase();
}

void DPeqDrawView::setSumCurveFill(bool on)
{
    // The sum is drawn above the drag base at each pass, so the base stays valid here.
    sumCurveFill = on;
}

void DPeqDrawView::setBandGainEditable(quint8 on, int num)
{
    // With 0 a drag leaves the gain alone, and drawPoints writes AP above the point.
    if (num >= 0 && num < MaxBands)
        gainEditable[size_t(num)] = on;
}

// Thresholds have to be added in rising order, because a Q drag takes the first one that is not
// below the present Q. After (1, 0.1) and (10, 0.5) a Q of 0.7 moves by 0.1 and a Q of 4 by 0.5. A
// Q above the last threshold does not move, so that one should reach the top of the Q range.
void DPeqDrawView::addQStep(float threshold, float step)
{
    qThresholds.append(threshold);
    qSteps.append(step);
}

void DPeqDrawView::clearQSteps()
{
    qThresholds.clear();
    qSteps.clear();
}

// ---------------------------------------------------------------- sliders

namespace {

// The slider mappings do not depend on the plot's pixel scale, so they work
// before the first layout too.
LogFrequencyAxis sliderAxis(const DPeqDrawView::FreqRange &axis)
{
    return LogFrequencyAxis(0.0, 1000.0, axis.min, axis.max);
}

} // namespace

float DPeqDrawView::freqAtBandPosition(int pos, float span) const
{
    return sliderAxis(axisRange).frequencyAtPosition(bandRange.min, bandRange.max, pos, span);
}

float DPeqDrawView::bandPositionOf(int num, float span, int id) const
{
    const CurveData *c = curve(id);
    if (!c || num < 0 || num >= MaxBands)
        return 0.0f;
    return float(sliderAxis(axisRange).positionOf(bandRange.min, bandRange.max, c->band[size_t(num)].freq, span));
}

uint DPeqDrawView::setLcutAtPosition(int pos, float span, int id)
{
    const CurveData *c = curve(id);
    if (!c)
        return 0;
    // The fraction of a hertz is dropped: 999.7 is stored as 999. The return value is the
    // frequency as stored, and the cut's other settings are passed back unchanged.
    const auto f = uint(sliderAxis(axisRange).frequencyAtPosition(lcutRange.min, lcutRange.max, pos, span));
    setLcut(f, c->lowCut.family, c->lowCut.slope, c->lowCut.off, id);
    return f;
}

uint DPeqDrawView::setHcutAtPosition(int pos, float span, int id)
{
    const CurveData *c = curve(id);
    if (!c)
        return 0;
    const auto f = uint(sliderAxis(axisRange).frequencyAtPosition(hcutRange.min, hcutRange.max, pos, span));
    setHcut(f, c->highCut.family, c->highCut.slope, c->highCut.off, id);
    return f;
}

float DPeqDrawView::lcutPositionOf(int span, int id) const
{
    const CurveData *c = curve(id);
    if (!c)
        return 0.0f;
    return float(sliderAxis(axisRange).positionOf(lcutRange.min, lcutRange.max, c->lowCut.freq, span));
}

float DPeqDrawView::hcutPositionOf(int span, int id) const
{
    const CurveData *c = curve(id);
    if (!c)
        return 0.0f;
    return float(sliderAxis(axisRange).positionOf(hcutRange.min, hcutRange.max, c->highCut.freq, span));
}

// ---------------------------------------------------------------- layout and curves

void DPeqDrawView::layoutPlot()
{
    // A widget smaller than its margins gets a plot of size 0, which gridPass and curvePass test
    // for.
    plotHeight = std::max(0, height() - marginTop - marginBottom);
    plotWidth = std::max(0, width() - marginLeft - marginRight);
    plotTop = marginTop;
    plotLeft = marginLeft;
    // The grid keeps the dB range of the layout. setDbRange changes dbTop and dbBottom at once,
    // even when autoUpdate holds the layout back, and lines stepped through those would not match
    // plotMap.
    gridDbTop = dbTop;
    gridDbBottom = dbBottom;
    plotMap = PlotMapping(QRect(plotLeft, plotTop, plotWidth, plotHeight), axisRange.min, axisRange.max, dbTop, dbBottom);
    const float phaseSpan = std::fabs(phaseTop) + std::fabs(phaseBottom);
    // Degrees per dB of the axis: a phase range of 12 to -12 gives 360 / 24 = 15, so 90 degrees
    // are drawn at the height of 6 dB. An empty range gives 0, which phaseLevel tests before it
    // divides.
    phaseScale = phaseSpan > 0.0f ? 360.0f / phaseSpan : 0.0f;
}

double DPeqDrawView::phaseLevel(double degrees) const
{
    return phaseScale != 0.0f ? degrees / double(phaseScale) : 0.0;
}

// Needs responseX filled for this same response, and levels with an entry for each of its
// frequencies.
void DPeqDrawView::storePoints(const CurveResponse &r, const std::vector<double> &levels, QPolygonF &out) const
{
    out.resize(int(r.freq.size()));
    for (size_t p = 0; p < r.freq.size(); ++p)
        out[int(p)] = QPointF(responseX[p], plotMap.dbToY(levels[p]));
}

void DPeqDrawView::computeCurves()
{
    sumPoints.clear();
    phasePoints.clear();
    for (auto &list : bandPoints)
        list.clear();
    std::vector<double> phaseLevels;
    for (const auto &entry : curves) {
        // Other curves contribute just their sum or phase; the band curves are needed for the
        // current one alone.
        const bool current = entry.first == currentId;
        EqResponse::computeCurve(entry.second, phaseMode, current, response);
        responseX.resize(response.freq.size());
        for (size_t p = 0; p < response.freq.size(); ++p)
            responseX[p] = plotMap.hzToX(response.freq[p]);
        // The response object is reused for the next curve, so all that is needed from it is
        // turned into points within this round.
        storePoints(response, response.sumDb, sumPoints[entry.first]);
        // Only the phase view draws phase points.
        if (phaseMode) {
            phaseLevels.resize(response.phaseDeg.size());
            std::transform(response.phaseDeg.begin(), response.phaseDeg.end(), phaseLevels.begin(),
                           [this](double deg) { return phaseLevel(deg); });
            storePoints(response, phaseLevels, phasePoints[entry.first]);
        }
        if (!current)
            continue;
        for (int i = 0; i < bandCountOf(entry.second); ++i)
            storePoints(response, response.bandDb[size_t(i)], bandPoints[size_t(i)]);
    }
}

// The same computation with liveGain in place of the set gains. It overwrites response and
// responseX, which is harmless because computeCurves has already stored its points.
void DPeqDrawView::computeLiveCurves()
{
    for (auto &list : livePoints)
        list.clear();
    const CurveData *c = currentRecord();
    if (!c)
        return;
    EqResponse::computeLiveCurve(*c, liveGain.data(), response);
    responseX.resize(response.freq.size());
    for (size_t p = 0; p < response.freq.size(); ++p)
        responseX[p] = plotMap.hzToX(response.freq[p]);
    for (int i = 0; i < bandCountOf(*c); ++i)
        storePoints(response, response.bandDb[size_t(i)], livePoints[size_t(i)]);
}

// ---------------------------------------------------------------- drawing

QPixmap DPeqDrawView::newImage() const
{
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels and then told its ratio, so painters go on in widget coordinates:
    // 400 x 300 at ratio 2 is 800 x 600 pixels. The content is undefined until it is filled.
    QPixmap image(size() * ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

QString DPeqDrawView::frequencyLabel(int hz)
{
    // Whole kilohertz by integer division, so 2500 reads 2KHz; it suits the round values of the
    // grid lines.
    return hz <= 999 ? QStringLiteral("%1Hz").arg(hz) : QStringLiteral("%1KHz").arg(hz / 1000);
}

void DPeqDrawView::gridPass()
{
    QPixmap image = newImage();
    image.fill(backgroundColor);
    QPainter p(&image);
    p.setFont(font());
    const bool labels = axisLabelShow && !plainMode;
    if (plotWidth > 0 && plotHeight > 0) {
        p.setPen(plotPen(Qt::white, 1));
        p.drawRect(QRect(QPoint(plotLeft, plotTop), QPoint(plotLeft + plotWidth - 1, plotTop + plotHeight - 1)));
    }

    // Counts down from the top, so a 0 dB line appears when the top is a multiple of the step: top
    // 12 with step 6 meets 0, while top 15 gives 15, 9, 3, -3.
    for (int level = gridDbTop; level >= gridDbBottom; level -= gridStepDb) {
        const double y = plotMap.dbToY(level);
        if (labels) {
            p.setPen(plotPen(Qt::white, 1));
            // An exact comparison works because levels are whole numbers. A label whose value
            // falls on no line is not drawn.
            if (gainLabels.contains(float(level))) {
                const QRectF box(0, 0, marginLeft, 20);
                p.drawText(box.translated(QPointF(marginLeft / 2 - 5, y) - box.center()),
                           Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1dB").arg(level));
            }
            if (phaseMode) {
                // At 15 degrees per dB the 6 dB line stands for 90 degrees. The match is exact, so
                // phase labels have to be values the lines really hit.
                const float degrees = float(level) * phaseScale;
                KT_CLOG(lcEqCurve) << level << phaseScale;
                if (phaseLabels.contains(degrees)) {
                    const QRectF box(0, 0, marginLeft, 20);
                    p.drawText(box.translated(QPointF(plotWidth + marginRight + 20, y) - box.center()),
                               Qt::AlignRight | Qt::AlignVCenter,
                               QString::number(double(degrees), 'g', 6) + QChar(0x00B0));
                }
            }
        }
        if (plainMode)
            continue;
        // The 0 dB line is the strong one. The top and bottom levels get no line of their own, as
        // the frame already marks them.
        if (level == 0)
            p.setPen(plotPen(Qt::white, 1));
        else if (level != gridDbTop && level != gridDbBottom)
            p.setPen(plotPen(Qt::white, 0.5));
        else
            continue;
        p.drawLine(QPointF(plotLeft, y), QPointF(plotLeft + plotWidth, y));
    }

    for (unsigned f : decadeGridLines(axisRange.min, axisRange.max)) {
        const double x = plotMap.hzToX(f);
        if (f == 100 || f == 1000 || f == 10000)
            p.setPen(plotPen(Qt::white, 1));
        else if (f == axisRange.min || f == axisRange.max)
            p.setPen(plotPen(Qt::white, 0.8));
        else
            p.setPen(plotPen(Qt::white, 0.5));
        if (!plainMode && !(axisRange.min == axisRange.max))
            p.drawLine(QPointF(x, plotTop), QPointF(x, plotTop + plotHeight));
        // The labels are stored as short: a frequency beyond 32767 would wrap in the cast, 40000
        // to -25536, and might match a wrong entry.
        if (labels && f <= 32767 && freqLabels.contains(short(f))) {
            const QRectF box(0, 0, 80, marginBottom);
            p.drawText(box.translated(QPointF(x, plotTop + plotHeight + marginBottom / 2 + 2) - box.center()),
                       Qt::AlignHCenter | Qt::AlignTop, frequencyLabel(int(f)));
        }
    }
    // Ended before the assignment, since a pixmap still being painted on would be copied in full
    // instead of shared.
    p.end();

    gridImage = image;
    // The curves drawn on the previous grid are out of date with it.
    curvesOnGrid = false;
    // Together with curvesOnGrid this forces full copies in the next passes. The new picture may
    // have another size, so refreshing just part of an old layer would not do.
    displayOnCurves = false;
    shown = Pass::Grid;
}

QRect DPeqDrawView::plotClip() const
{
    // QRect takes both corners as inclusive: plotLeft 40 and plotWidth 600 give columns 41 to 639,
    // so the frame line at 40 is never painted over.
    return QRect(QPoint(plotLeft + 1, plotTop + 1), QPoint(plotLeft + plotWidth - 1, plotTop + plotHeight - 1));
}

void DPeqDrawView::clipToPlot(QPainter &p) const
{
    p.setClipRect(plotClip());
}

QColor DPeqDrawView::curveColour(int id, const QColor &fallback) const
{
    // Lines are drawn opaque even when the stored colour is translucent; the fill below the sum
    // sets its own alpha.
    return withAlpha(curveColors.value(id, fallback), 255);
}

// The one place that decides where a band's handle lies, so the point, its pick rectangle and the
// crosshair agree.
QPointF DPeqDrawView::bandAnchor(const EqBand &band) const
{
    return plotMap.point(band.freq, drawsAtZero(band.type) ? 0.0 : double(band.gain));
}

QPointF DPeqDrawView::cutAnchor(const EqCut &cut) const
{
    return plotMap.point(cut.freq, cutLevelDb);
}

QRectF DPeqDrawView::pointRectAt(QPointF centre) const
{
    QRectF rect(0, 0, pointWidth, pointHeight);
    rect.moveCenter(centre);
    return rect;
}

void DPeqDrawView::curvePass()
{
    // Without a current curve or a plot area the pictures stay as they are, so after a new grid
    // the bare grid is shown.
    if (currentId == -1 || plotWidth <= 0 || plotHeight <= 0)
        return;
    computeCurves();
    const CurveData *c = currentRecord();
    const int band = owedDragBand;
    // Taken and reset at once, so a later pass that no drag asked for draws everything.
    owedDragBand = NoBand;
    const bool onBase = band != NoBand && c && dragBaseFits(*c, band);
    const bool bands = c && bandCurveShow && !plainMode;
    // The first step of a drag builds the base, and later steps of the same band reuse it until
    // dropDragBase is called. It holds the grid, the other curves and the bands apart from the
    // dragged one.
    if (onBase && !(dragBaseValid && dragBand == band)) {
        // What the drag leaves as it is, drawn once for the drag.
        copyLayer(dragBase, gridImage);
        QPainter p(&dragBase);
        p.setRenderHint(QPainter::Antialiasing);
        clipToPlot(p);
        if (!plainMode)
            drawOtherCurves(p);
        if (bands)
            drawBandCurves(p, 0, bandCountOf(*c), band);
        dragBand = band;
        dragBaseValid = true;
    }
    const QPixmap &base = onBase ? dragBase : gridImage;
    // Outside the plot the curve layer is the grid; inside, everything is
    // drawn again.
    if (curvesOnGrid)
        copyLayer(curveImage, base, plotClip());
    else
        copyLayer(curveImage, base);
    // From here on the curve picture has the size and surround of the present grid, so the next
    // pass may restore the plot area alone.
    curvesOnGrid = true;
    // All curves below the live display have changed, so the next composeDisplay has to refresh
    // the full plot and not just the patch the last live curves covered.
    liveDrawn = plotClip();

    QPainter p(&curveImage);
    p.setRenderHint(QPainter::Antialiasing);
    clipToPlot(p);
    // Without a base the other curves come first and all bands follow in order. With one, a single
    // band is left to draw, and for a dragged cut nothing but the sum changes.
    if (!onBase) {
        if (!plainMode)
            drawOtherCurves(p);
        if (bands)
            drawBandCurves(p, 0, bandCountOf(*c));
    } else if (bands && isBandInUse(*c, band)) {
        drawBandCurves(p, band, band + 1);
    }
    drawSumAndPhase(p);
    if (c && selectStyle == 0 && pointNumShow && !plainMode)
        drawCrosshair(p, *c);

    clipToPlot(p);
    if (c) {
        drawPoints(p, *c);
        drawSelectionLine(p, *c);
        drawBypassText(p, *c);
    } else {
        pointRect.fill(QRectF());
    }
    p.end();

    // The live curves depend on the frequency, Q and type of the bands as well as on the live
    // gains, so an edit makes them stale too.
    liveReady = false;
    composeDisplay();
}

// Also true when no band curves are drawn or the dragged item is not a band in use, because the
// base then lacks nothing. With two colours, as one blue band among red ones, each step draws all
// curves in their usual order.
bool DPeqDrawView::dragBaseFits(const CurveData &c, int band) const
{
    // The dragged band's curve is drawn over the others instead of between
    // them: in one colour the order shows no difference.
    if (!bandCurveShow || plainMode || !isBandInUse(c, band))
        return true;
    for (int i = 0; i < bandCountOf(c); ++i) {
        if (bandColor[size_t(i)] != bandColor[size_t(band)])
            return false;
    }
    return true;
}

QPolygonF DPeqDrawView::visiblePart(const QPolygonF &path) const
{
    // A few pixels beyond the clip, so that wide pens and their joins are
    // cut by the clip as before. A curve far below the plot (a steep
    // crossover reaches -300 dB) would otherwise be stroked and filled at
    // full length.
    return trimOutside(path, QRectF(plotMap.plot).adjusted(-4, -4, 4, 4));
}

// A band's own curve as an area against the 0 dB line.
QPolygonF DPeqDrawView::zeroBasedArea(const QPolygonF &points) const
{
    // The path starts on the 0 dB line at the left edge, follows the curve and returns to 0 dB at
    // the right edge, so closing the polygon runs back along the line. Boosts fill above it and
    // cuts below.
    const double zeroY = plotMap.dbToY(0.0);
    QPolygonF area;
    area.reserve(points.size() + 2);
    area.append(QPointF(plotLeft, zeroY));
    appendRising(area, points, 0, plotLeft);
    // A curve that already ends exactly on 0 dB needs no closing point.
    if (points.isEmpty() || points.last().y() != zeroY)
        area.append(QPointF(plotMap.hzToX(axisRange.max), zeroY));
    return visiblePart(area);
}

void DPeqDrawView::drawOtherCurves(QPainter &p)
{
    // In phase mode the other curves show their phase as well, and their sums are not drawn.
    const auto &table = phaseMode ? phasePoints : sumPoints;
    p.setBrush(Qt::NoBrush);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.key() == currentId)
            continue;
        p.setPen(plotPen(curveColour(it.key(), Green), 1));
        CurveStroke::drawPolyline(p, visiblePart(openLine(it.value())));
    }
}

// Draws bands from up to but not including to, leaving out except. curvePass uses it for all
// bands, for all but the dragged one and for the dragged one alone.
void DPeqDrawView::drawBandCurves(QPainter &p, int from, int to, int except)
{
    for (int i = from; i < to; ++i) {
        if (i == except)
            continue;
        const QColor &colour = bandColor[size_t(i)];
        p.setPen(plotPen(withAlpha(colour, 150), 1));
        // A fill for all bands wins over the stronger one for the selected band, which shows just
        // while the mouse button is down. With the live display on there is no fill, as the live
        // areas take its place.
        if (bandCurveFill && !dynCurveShow)
            p.setBrush(withAlpha(colour, 30));
        else if (i == selected && pressed && pointNumShow && !dynCurveShow)
            p.setBrush(withAlpha(colour, 100));
        else
            p.setBrush(Qt::NoBrush);
        CurveStroke::fillPolygon(p, zeroBasedArea(bandPoints[size_t(i)]));
    }
}

void DPeqDrawView::drawSumAndPhase(QPainter &p)
{
    // No points means the current id has no record, and then neither phase nor sum can be drawn.
    const auto sum = sumPoints.constFind(currentId);
    if (sum == sumPoints.cend() || sum->isEmpty())
        return;
    p.setBrush(Qt::NoBrush);
    if (phaseMode) {
        p.setPen(plotPen(curveColour(currentId, Qt::yellow), 2));
        CurveStroke::drawPolyline(p, visiblePart(openLine(phasePoints.value(currentId))));
    }
    if (sumCurveFill) {
        const double bottom = plotTop + plotHeight;
        const QPolygonF &points = *sum;
        QPolygonF area;
        area.reserve(points.size() + 3);
        // Pixel y grows downwards, so this means the curve starts at or above the lower plot edge.
        // Should it start below, the corner would lie above the curve and the fill would cover the
        // wrong side.
        if (points.first().y() <= bottom)
            area.append(QPointF(plotLeft, bottom));
        area.append(points.first());
        appendRising(area, points, 1, points.first().x());
        if (points.last().y() < bottom)
            area.append(QPointF(plotLeft + plotWidth, bottom));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(curveColors.value(currentId, Qt::black), 70));
        p.drawPolygon(visiblePart(area));
        p.setBrush(Qt::NoBrush);
    }
    // The line comes last so that the translucent fill and the phase curve do not cover it.
    p.setPen(plotPen(curveColour(currentId, Green), 2));
    CurveStroke::drawPolyline(p, visiblePart(openLine(*sum)));
}

void DPeqDrawView::drawCrosshair(QPainter &p, const CurveData &c)
{
    QPointF centre;
    if (isBandInUse(c, selected))
        centre = bandAnchor(c.band[selected]);
    else if (selected == CurvePicking::LowCut)
        centre = cutAnchor(c.lowCut);
    else if (selected == CurvePicking::HighCut)
        centre = cutAnchor(c.highCut);
    else
        return;
    QPen pen = plotPen(Green, 2);
    // Two dots 0.1 pen widths long, 5 and 1 apart.
    pen.setDashPattern({0.1, 5, 0.1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The lines span the widget, but the caller's clip cuts them to the plot.
    p.drawLine(QPointF(0, centre.y()), QPointF(width(), centre.y()));
    p.drawLine(QPointF(centre.x(), 0), QPointF(centre.x(), height()));
}

// Besides painting, it records where each point lies. mousePressEvent picks by these rectangles,
// so a point must have one exactly when it is drawn.
void DPeqDrawView::drawPoints(QPainter &p, const CurveData &c)
{
    const int count = bandCountOf(c);
    // Points that are not drawn cannot be picked.
    if (!pointShow || plainMode || !pointNumShow) {
        pointRect.fill(QRectF());
        lcutRect = QRectF();
        hcutRect = QRectF();
        return;
    }
    p.setFont(boldFont(font(), 1));
    for (int i = 0; i < MaxBands; ++i) {
        // Emptied so that a band taken out of use can no longer be picked at its old place.
        if (i >= count) {
            pointRect[size_t(i)] = QRectF();
            continue;
        }
        const EqBand &band = c.band[size_t(i)];
        const double level = drawsAtZero(band.type) ? 0.0 : double(band.gain);
        const QRectF rect = pointRectAt(bandAnchor(band));
        pointRect[size_t(i)] = rect;

        const bool isSelected = i == selected;
        p.setPen(plotPen(Qt::white, 2));
        p.setBrush(selectStyle == 1 && isSelected ? QBrush(Green) : QBrush(Qt::NoBrush));
        p.drawEllipse(rect);
        p.drawText(rect, Qt::AlignCenter, QString::number(i + 1));
        if (gainEditable[size_t(i)] == 0)
            p.drawText(rect.translated(0, -20), Qt::AlignCenter, QStringLiteral("AP"));
        if (pointTextShow) {
            if (selectStyle == 1)
                p.setPen(plotPen(isSelected ? Qt::yellow : Qt::white, 2));
            p.setBrush(Qt::NoBrush);
            const QString text = QStringLiteral("%1dB").arg(level, 0, 'f', 1) + QLatin1Char('\n')
                + QStringLiteral("Q:%1").arg(double(band.q), 0, 'g', 6) + QLatin1Char('\n')
                + QStringLiteral("%1Hz").arg(band.freq);
            QRectF box(0, 0, 100, 100);
            // Text for a level of 0 or more goes 40 pixels below the centre and for a negative
            // level 40 above, on the side towards the 0 dB line.
            box.moveCenter(rect.center() + QPointF(0, level >= 0.0 ? 40 : -40));
            p.drawText(box, Qt::AlignCenter, text);
        }
    }
    if (cutShow) {
        drawHandles(p, c);
    } else {
        lcutRect = QRectF();
        hcutRect = QRectF();
    }
}

void DPeqDrawView::drawHandles(QPainter &p, const CurveData &c)
{
    const int radius = pointWidth / 2;
    // The entries hold references, so storing h.rect in the loop writes lcutRect and hcutRect, the
    // rectangles used for picking.
    const struct
    {
        const EqCut &cut;
        quint8 item;
        QRectF &rect;
        QString letter;
    } handles[] = {
        {c.lowCut, CurvePicking::LowCut, lcutRect, QStringLiteral("L")},
        {c.highCut, CurvePicking::HighCut, hcutRect, QStringLiteral("H")},
    };
    for (const auto &h : handles) {
        const QPointF centre = cutAnchor(h.cut);
        h.rect = pointRectAt(centre);
        // A flat-topped hexagon: its first corner turned 30 degrees from straight up.
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            // Angles run from straight up. With radius 10 the corner at 30 degrees is (5, -8.7)
            // and the one at 330 degrees (-5, -8.7), which makes the top edge level.
            const double angle = (30.0 + 60.0 * k) * Biquad::Pi / 180.0;
            hexagon.append(centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle)));
        }
        p.setPen(plotPen(Qt::white, 2));
        p.setBrush(selected == h.item && selectStyle == 1 ? QBrush(Green) : QBrush(Qt::NoBrush));
        p.drawPolygon(hexagon);
        p.drawText(h.rect, Qt::AlignCenter, h.letter);
    }
}

void DPeqDrawView::drawSelectionLine(QPainter &p, const CurveData &c)
{
    if (!pointNumShow || plainMode)
        return;
    QString text;
    if (isBandInUse(c, selected)) {
        const EqBand &band = c.band[selected];
        // Bands count from 1 on screen and from 0 in the code. The gain is the stored one, while
        // the text at the point shows 0 for types drawn on the zero line.
        text = tr("%1(Gain:%2dB Q:%3 Freq:%4Hz)")
                   .arg(selected + 1)
                   .arg(double(band.gain), 0, 'f', 1)
                   .arg(double(band.q), 0, 'g', 6)
                   .arg(band.freq);
    } else if (selected == CurvePicking::LowCut) {
        text = tr("L(Freq:%1Hz)").arg(c.lowCut.freq);
    } else if (selected == CurvePicking::HighCut) {
        text = tr("H(Freq:%1Hz)").arg(c.highCut.freq);
    } else {
        return;
    }
    p.setPen(plotPen(Green, 2));
    p.setFont(boldFont(font(), 0));
    const QRect box(QPoint(plotLeft + 10, plotTop + plotHeight - 40),
                    QPoint(plotLeft + 10 + width() - 1, plotTop + plotHeight - 11));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The text height follows the dB scale: at 2.5 pixels per dB the font is 30 pixels high. On a very
// flat plot it is held at 1 pixel, since Qt rejects a pixel size of 0.
void DPeqDrawView::drawBypassText(QPainter &p, const CurveData &c)
{
    if (plainMode || !bypassTextShow || c.bypass == 0)
        return;
    QFont big = boldFont(font(), 0);
    // 12 dB tall.
    big.setPixelSize(std::max(1, int(12 * plotMap.pxPerDb())));
    p.setFont(big);
    p.setPen(plotPen(Green, 1));
    p.drawText(plotMap.plot, Qt::AlignCenter, tr("EQ BYPASS"));
}

void DPeqDrawView::composeDisplay()
{
    if (!curvesOnGrid)
        return;
    const CurveData *c = currentRecord();
    // Without a live display the curve picture is shown directly and nothing is copied.
    if (!dynCurveShow || !c || !sumPoints.contains(currentId)) {
        shown = Pass::Curves;
        return;
    }
    // The live curves are kept between calls and computed again after new gains or a new curve
    // pass.
    if (!liveReady) {
        computeLiveCurves();
        liveReady = true;
    }
    // Only where the last live curves lay, or the curves changed below them.
    if (displayOnCurves)
        copyLayer(displayImage, curveImage, liveDrawn);
    else
        copyLayer(displayImage, curveImage);
    displayOnCurves = true;
    shown = Pass::Display;
    QPainter p(&displayImage);
    p.setRenderHint(QPainter::Antialiasing);
    clipToPlot(p);
    const double zeroY = plotMap.dbToY(0.0);
    // Both ends start on the 0 dB line; the loop moves the far end to each band's set gain. The
    // colour thus tells how much of the set gain is in effect: for a gain of -10 dB it is green at
    // 0, yellow at -6 and red at -10.
    QLinearGradient gradient(QPointF(0, zeroY), QPointF(0, zeroY));
    gradient.setColorAt(0.0, QColor(0, 255, 0, 150));
    gradient.setColorAt(0.6, QColor(255, 255, 0, 150));
    gradient.setColorAt(1.0, QColor(255, 0, 0, 150));
    gradient.setSpread(QGradient::ReflectSpread);
    p.setPen(Qt::NoPen);
    QRectF drawn;
    for (int i = 0; i < bandCountOf(*c); ++i) {
        gradient.setFinalStop(0, plotMap.dbToY(c->band[size_t(i)].gain));
        p.setBrush(gradient);
        const QPolygonF area = zeroBasedArea(livePoints[size_t(i)]);
        p.drawPolygon(area);
        // Gathers the area touched by all bands, so that the next call restores just this patch
        // from the curve picture.
        drawn |= area.boundingRect();
    }
    p.end();
    // A pixel more each way for the antialiased edges.
    liveDrawn = drawn.toAlignedRect().adjusted(-1, -1, 1, 1) & plotClip();
}

// ---------------------------------------------------------------- events

void DPeqDrawView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    drawOwed();
    QPainter p(this);
    const QPixmap &image = shownImage();
    if (image.isNull())
        p.fillRect(rect(), backgroundColor);
    else
        p.drawPixmap(0, 0, image);
}

void DPeqDrawView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Does not ask autoUpdate, because pictures of the old size would not fit. The signal goes out
    // last, when a receiver already finds the new geometry.
    layoutPlot();
    owe(Pass::Grid);
    owe(Pass::Curves);
    update();
    emit sigSizeChange();
}

void DPeqDrawView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The translated texts, the selection line and the bypass text, are in the curve layer, so the
    // grid can stay.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    } else if (event->type() == QEvent::FontChange && plotWidth > 0) {
        // The axis labels use the widget font, so a new font also affects the grid. Before the
        // first layout there is no plot to redraw.
        owe(Pass::Grid);
        owe(Pass::Curves);
        update();
    }
}

void DPeqDrawView::mousePressEvent(QMouseEvent *event)
{
    CurveData *c = currentRecord();
    if (!c)
        return;
    // Picking goes by the points as drawn.
    drawOwed();
    pressPos = lastPos = event->localPos().toPoint();
    // Lets the first move of this press start the timer; if an earlier tick is still waiting, that
    // start sets it going afresh.
    tickBusy = false;
    pressed = true;
    const quint8 previous = selected;

    CurvePicking::Scene scene;
    scene.widgetSize = size();
    scene.bandCount = bandCountOf(*c);
    scene.pointRects = pointRect;
    scene.lowCutRect = lcutRect;
    scene.highCutRect = hcutRect;
    scene.selectStyle = selectStyle;
    const CurvePicking::Pick pick = CurvePicking::pick(scene, previous, pressPos);
    selected = pick.selected;
    gainDrag = pick.gainDrag;
    freqDrag = pick.freqDrag;

    // The rectangle and frequency of the press are kept for the whole drag. onTimeMove works from
    // them and the total distance moved, so rounding does not add up from tick to tick.
    if (isBandInUse(*c, selected))
        pressedRect = pointRect[selected];
    else if (selected == CurvePicking::LowCut)
        pressedRect = lcutRect;
    else if (selected == CurvePicking::HighCut)
        pressedRect = hcutRect;
    pressFreq = frequencyOf(*c, selected);

    // The highlight is part of the curve layer. An unchanged selection saves the redraw.
    if (selected != previous) {
        owe(Pass::Curves);
        update();
    }
    // Sent for any press that leaves a band selected, even if it was selected before; cuts send a
    // signal only when dragged.
    if (isBandInUse(*c, selected)) {
        const EqBand &band = c->band[selected];
        emit sigGQF(selected, band.gain, band.q, band.freq);
    }
}

void DPeqDrawView::mouseMoveEvent(QMouseEvent *event)
{
    // Stored on every move, also while a tick is pending: five moves within 10 ms lead to one edit
    // at the fifth position.
    mousePos = event->localPos().toPoint();
    dragButtons = int(event->buttons());
    // At most one edit per tick, with the latest position.
    if (!tickBusy) {
        tickBusy = true;
        dragTimer->start(10);
    }
}

void DPeqDrawView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    pressed = false;
    // Takes away the fill of the pressed band and drops the drag base, so the bands return to
    // their usual drawing order. A tick still waiting is left to run, and the last position of the
    // drag is not lost.
    owe(Pass::Curves);
    update();
}

void DPeqDrawView::onTimeMove()
{
    CurveData *c = currentRecord();
    bool changed = false;
    // Tests for exactly one button, so holding left and right together edits nothing.
    if (c && dragButtons == Qt::LeftButton && (gainDrag || freqDrag)) {
        // The item keeps the offset at which it was grabbed.
        const QPointF at = pressedRect.center() + QPointF(mousePos - pressPos);
        // Grabbed at x = 105 with its centre at 100 and moved to 125, the item is read at 120.
        const float f = plotMap.freq.frequencyAt(float(at.x()));
        const float level = float(plotMap.yToDb(float(at.y())));
        // Pixels map back a little below the frequency they were drawn for,
        // so a drag that has not moved sideways keeps the frequency of the
        // press: otherwise every vertical drag would lower it by 1 Hz.
        const bool sideways = mousePos.x() != pressPos.x();
        const auto dragged = [&](const FreqRange &range) {
            return sideways ? uint(bounded(float(range.min), f, float(range.max))) : pressFreq;
        };
        if (isBandInUse(*c, selected)) {
            const int n = selected;
            EqBand &band = c->band[size_t(n)];
            if (freqDrag)
                band.freq = dragged(bandRange);
            // The level under the mouse is held within the band's own limits. Clearing
            // gainEditable blocks the change even when the pick allowed a gain drag.
            if (gainDrag && gainEditable[size_t(n)] != 0)
                band.gain = isAllPassBand(band.type) ? 0.0f : bounded(gainMin[size_t(n)], level, gainMax[size_t(n)]);
            // Sent after the record is changed. The pointer c is used again below, so a receiver
            // must not remove the current curve. One that calls setBandValue with autoUpdate on
            // turns this step into a full redraw.
            emit sigGQF(n, band.gain, band.q, band.freq);
            changed = true;
        } else if (selected == CurvePicking::LowCut && freqDrag) {
            c->lowCut.freq = dragged(lcutRange);
            emit sigLcut(c->lowCut.freq);
            changed = true;
        } else if (selected == CurvePicking::HighCut && freqDrag) {
            c->highCut.freq = dragged(hcutRange);
            emit sigHcut(c->highCut.freq);
            changed = true;
        }
    } else if (c && dragButtons == Qt::RightButton && isBandInUse(*c, selected)) {
        const int dx = mousePos.x() - lastPos.x();
        // Whole steps of 5 pixels; a shorter move keeps its reference point.
        if (std::abs(dx) > 4) {
            // Division cuts towards zero: 13 pixels give k = 2 and -13 give -2. Without thresholds
            // that is a change of Q by 0.2.
            const int k = dx / 5;
            EqBand &band = c->band[selected];
            float q = band.q;
            if (qThresholds.isEmpty()) {
                q += float(k) / 10.0f;
            } else {
                // Applies the step of the first threshold not below Q, then stops; going on would
                // add further steps to the already changed Q.
                for (int i = 0; i < qThresholds.size(); ++i) {
                    if (qThresholds.at(i) >= q) {
                        q += float(k) * qSteps.at(i);
                        break;
                    }
                }
            }
            band.q = bounded(qMin, q, qMax);
            // The reference moves to the mouse itself, so the pixels beyond the last whole step
            // are not carried over.
            lastPos = mousePos;
            emit sigGQF(selected, band.gain, band.q, band.freq);
            changed = true;
        }
    }
    if (changed) {
        oweDragStep(isBandInUse(*c, selected) ? int(selected) : -1);
        update();
    }
    // Cleared at the very end, so a move that arrives while a signal is being handled does not
    // start another tick in the middle of this edit.
    tickBusy = false;
}
