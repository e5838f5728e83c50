#pragma once

#include "crossover.h"
#include "curvepicking.h"
#include "eqcurve.h"
#include "plotmapping.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <complex>
#include <map>
#include <vector>

class QPainter;
class QPainterPath;

// Frequency response of a parametric or dynamic equaliser: the summed curve
// with its crossovers, each band's own curve, the phase and the live gains of
// a dynamic equaliser, with numbered band points and crossover handles that
// the mouse drags. Several curves can be held under integer ids; the current
// one is drawn in full.
//
// Drawing is cached in three layers: the grid (redrawn on layout changes),
// the curves on the grid (redrawn when the data changes) and what is shown
// (the curves plus the live gains). A change only marks the layers it
// outdates; they are redrawn when a paint or a reader needs them, so a
// hidden graph, or one resized several times before it shows, draws nothing
// in between. paintEvent then copies the last layer. The layers are buffers
// kept between redraws at the device pixel ratio: a redraw restores only the
// part of a layer that the layer below it changed or that it drew over
// before. While a band is dragged, the grid with everything the drag leaves
// unchanged is kept as a base of its own.
class DPeqDrawView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxBands = CurveData::MaxBands;

    struct FreqRange
    {
        uint max = 24000;
        uint min = 10;
    };

    explicit DPeqDrawView(QWidget *parent = nullptr);
    ~DPeqDrawView() override;

    // While off, the setters below only store; turning it on redraws the
    // curves once on the existing grid.
    void setAutoUpdate(bool on);

    // Curves and their data. A setter that names a missing id creates it.
    void setCurrentCurve(int id);
    void removeCurve(int id); // -1: all
    void setBandNum(quint8 num, int id);
    void setBypass(bool bypass, int id);
    void setBandValue(int num, float G, float Q, uint F, quint8 type, quint8 bypass, int id);
    void setLcut(uint F, quint8 family, quint8 slope, quint8 off, int id);
    void setHcut(uint F, quint8 family, quint8 slope, quint8 off, int id);
    // Live gains of the dynamic bands, each kept between 0 and its band's set gain.
    void setDEQ_Gain(int count, const float *gains);

    // Ranges and limits.
    void setGainLimit(float max, float min, int num); // num -1: every band
    void setDbRange(float top, float bottom);
    void setFreqRange(uint max, uint min);
    void setBandFreqRange(uint max, uint min);
    void setLcutRange(uint max, uint min);
    void setHcutRange(uint max, uint min);
    void setQRange(float max, float min);
    void setPhaseRange(float top, float bottom);
    void setMargin(quint8 top, quint8 left, quint8 right, quint8 bottom);
    void setGridStep(quint8 db);
    void setFreqLabels(const QList<short> &labels);
    void setGainLabels(const QList<float> &labels);
    void setPhaseLabels(const QList<float> &labels);
    void setCutHandleLevel(int db);

    // Looks.
    void setPhaseMode(bool on);
    void setPlainMode(bool on);
    void setBackgroundColor(const QColor &colour);
    void setBandColor(int num, const QColor &colour);
    void setCurveColor(const QColor &colour, int id);
    void setSelectPoint(quint8 item);
    void setSelectStyle(quint8 style);
    void setPointShow(bool on);
    void setPointNumShow(bool on);
    void setAxisLabelShow(bool on);
    void setBandCurveShow(bool on);
    void setBypassTextShow(bool on);
    void setPointTextShow(bool on);
    void setCutShow(bool on);
    void setDynCurveShow(bool on);
    void setBandCurveFill(bool on);
    void setSumCurveFill(bool on);
    void setBandGainEditable(quint8 on, int num);

    // Q drag: entry i scales the drag steps by step for Q up to threshold.
    void addQStep(float threshold, float step);
    void clearQSteps();

    // Sliders of `span` steps over the band, low-cut and high-cut ranges on
    // the logarithmic axis. Mappings that name a missing curve give 0.
    float freqAtBandPosition(int pos, float span) const;
    float bandPositionOf(int num, float span, int id) const;
    uint setLcutAtPosition(int pos, float span, int id);
    uint setHcutAtPosition(int pos, float span, int id);
    float lcutPositionOf(int span, int id) const;
    float hcutPositionOf(int span, int id) const;

    // Read access for the host and the tests.
    const CurveData *curve(int id) const;
    int currentCurve() const { return currentId; }
    quint8 selectedItem() const { return selected; }
    const PlotMapping &mapping() const { return plotMap; }
    QRectF bandPointRect(int num) const;
    QRectF lcutHandleRect() const;
    QRectF hcutHandleRect() const;
    float gainLimitMax(int num) const;
    float gainLimitMin(int num) const;
    float liveGainOf(int num) const;
    float phaseRangeTop() const { return phaseTop; }
    float phaseRangeBottom() const { return phaseBottom; }
    float phaseDegreesPerDb() const { return phaseScale; }
    const QPixmap &displayedImage() const;

    // "20Hz", "1KHz", "20KHz": the text under a frequency grid line.
    static QString frequencyLabel(int hz);

    // The response math the curves are drawn from. An undefined section type
    // gives a unity section.
    static FilterType::SectionType sectionTypeOf(quint8 bandType);
    static BiquadCoeffs designSection(FilterType::SectionType type, float freqHz, float gainDb, float q,
                                      quint8 tableIndex);
    static SectionList highCutSections(quint8 family, quint8 slope, float freqHz);
    static SectionList lowCutSections(quint8 family, quint8 slope, float freqHz);
    static std::complex<double> sectionResponse(const BiquadCoeffs &coeffs, float freqHz);
    static double magnitudeDb(double re, double im);
    static float gridFrequency(int steps, int j);

signals:
    void sigGQF(int num, float G, float Q, uint F);
    void sigLcut(uint F);
    void sigHcut(uint F);
    void sigSizeChange();
    void sigmousePress(int num, float G, float Q, uint F); // declared for hosts, not emitted

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onTimeMove();

private:
    CurveData &curveRecord(int id);
    CurveData *currentRecord();
    int bandCountOf(const CurveData &c) const;
    bool isBandInUse(const CurveData &c, int item) const;
    // Of a band, a handle (100, 200) or nothing (0).
    uint frequencyOf(const CurveData &c, int item) const;

    FreqRange withinAxis(FreqRange range) const;

    // What a setter does after storing.
    void refresh();
    void relayout();
    void repaintIfAuto();

    // The layers a change outdates, drawn again when next needed.
    enum class Pass { Grid, Curves, Display };
    void owe(Pass pass);
    void drawOwed() const;
    // The tick's edit of band `band` (-1: a crossover handle) is owed.
    void oweDragStep(int band);
    void dropDragBase();
    bool dragBaseFits(const CurveData &c, int band) const;
    const QPixmap &shownImage() const;

    void layoutPlot();
    void gridPass();
    void curvePass();
    void computeCurves();
    void computeLiveCurves();
    void composeDisplay();

    // Drawing steps of the curve pass.
    void drawOtherCurves(QPainter &p);
    // Bands `from` to `to` - 1 but `except`.
    void drawBandCurves(QPainter &p, int from, int to, int except = -1);
    void drawSumAndPhase(QPainter &p);
    void drawCrosshair(QPainter &p, const CurveData &c);
    void drawPoints(QPainter &p, const CurveData &c);
    void drawHandles(QPainter &p, const CurveData &c);
    void drawSelectionLine(QPainter &p, const CurveData &c);
    void drawBypassText(QPainter &p, const CurveData &c);
    QRect plotClip() const;
    void clipToPlot(QPainter &p) const;

    QPointF bandAnchor(const EqBand &band) const;
    QPointF cutAnchor(const EqCut &cut) const;
    QRectF pointRectAt(QPointF centre) const;
    QPixmap newImage() const;
    // What a drawn path may be cut down to without changing what the plot shows.
    QPolygonF visiblePart(const QPolygonF &path) const;
    QPolygonF zeroBasedArea(const QPolygonF &points) const;
    QColor curveColour(int id, const QColor &fallback) const;
    double phaseLevel(double degrees) const;
    void storePoints(const CurveResponse &r, const std::vector<double> &levels, QPolygonF &out) const;

    // Plot geometry, taken at each layout; drawing and picking both map
    // through it.
    PlotMapping plotMap;
    int gridDbTop = 15;
    int gridDbBottom = -36;
    int plotHeight = 0;
    int plotWidth = 0;
    int plotLeft = 0;
    int plotTop = 0;
    quint8 marginTop = 0;
    quint8 marginLeft = 0;
    quint8 marginRight = 0;
    quint8 marginBottom = 0;

    bool pointShow = true;
    bool pointNumShow = true;
    bool axisLabelShow = true;
    bool bandCurveShow = true;
    bool autoUpdate = true;
    bool bypassTextShow = true;
    bool plainMode = false;
    bool phaseMode = false;
    bool sumCurveFill = true;
    bool bandCurveFill = false;
    bool dynCurveShow = false;
    bool pointTextShow = false;
    bool cutShow = false;

    quint8 selected = CurvePicking::Nothing;
    quint8 selectStyle = 1;
    int dbTop = 15;
    int dbBottom = -36;
    std::array<float, MaxBands> liveGain {};
    std::array<float, MaxBands> gainMax {};
    std::array<float, MaxBands> gainMin {};
    float qMax = 15.0f;
    float qMin = 0.3f;
    FreqRange bandRange;
    FreqRange lcutRange;
    FreqRange hcutRange;
    FreqRange axisRange;
    QColor backgroundColor = Qt::black;
    quint8 gridStepDb = 3;
    std::array<quint8, MaxBands> gainEditable {};
    std::array<QColor, MaxBands> bandColor {};
    int pointWidth = 20;
    int pointHeight = 20;
    std::array<QRectF, MaxBands> pointRect {};
    QRectF lcutRect;
    QRectF hcutRect;
    QList<float> gainLabels;
    QList<float> phaseLabels;
    QList<short> freqLabels;
    int currentId = 0;
    std::map<int, CurveData> curves;
    QMap<int, QColor> curveColors;
    QMap<int, QPolygonF> sumPoints;
    QMap<int, QPolygonF> phasePoints;
    std::array<QPolygonF, MaxBands> bandPoints;
    std::array<QPolygonF, MaxBands> livePoints;
    bool liveReady = false;
    int cutLevelDb = 0;

    // Drag state.
    QPoint pressPos;
    QPoint lastPos;
    QRectF pressedRect;
    uint pressFreq = 0; // of the item the press picked
    int dragButtons = 0;
    QPoint mousePos;
    QTimer *dragTimer;
    bool tickBusy = false;
    bool gainDrag = false;
    bool freqDrag = false;
    bool pressed = false;
    QList<float> qThresholds;
    QList<float> qSteps;

    QPixmap gridImage;
    QPixmap curveImage;
    QPixmap displayImage;
    bool gridOwed = false;
    bool curvesOwed = false;
    bool displayOwed = false;
    // The last layer drawn: what paintEvent shows.
    Pass shown = Pass::Grid;
    // curveImage holds the present grid outside the plot, and displayImage
    // holds curveImage but in liveDrawn.
    bool curvesOnGrid = false;
    bool displayOnCurves = false;
    QRect liveDrawn;
    // The grid, the other curves and every band curve but dragBand's; valid
    // from the first tick of a drag to any other change.
    QPixmap dragBase;
    int dragBand = NoBand;
    int owedDragBand = NoBand;
    bool dragBaseValid = false;
    static constexpr int NoBand = -2;

    float phaseBottom = -15.0f;
    float phaseTop = 15.0f;
    float phaseScale = 12.0f;

    // Work space of the response evaluation, kept so that a drag allocates nothing.
    CurveResponse response;
    std::vector<double> responseX;
};
