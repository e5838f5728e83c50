#pragma once

#include "chartgrid.h"
#include "geqresponse.h"
#include "plotmapping.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <QMetaType>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

// One dragged point of the chart: a band (index 0..30) or a cut handle
// (100 high-pass, 200 low-pass, which carry only freq).
struct GEQ_Param
{
    float gain = 0;
    float q = 0;
    qint16 freq = 0;    // Hz, truncated
    qint16 index = 0;
};
Q_DECLARE_METATYPE(GEQ_Param)

// Response chart of the graphic equaliser: up to 31 bands and a high-pass and
// low-pass section, from analog prototypes, on a 20 Hz..20 kHz by +24..-42 dB
// plot. Bands show as hatched areas and numbered markers, their sum as a green
// line; markers and the two cut handles can be dragged.
//
// Three cached layers keep a drag cheap: the grid (rebuilt on resize), the
// grid with the areas of every band but the selected one (rebuilt when the
// selection changes) and the finished picture that paintEvent copies.
class Chartview : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int param_num READ getSegNum WRITE setSegNum)

public:
    static constexpr int MaxBands = ChartData::MaxBands;
    static constexpr int HpHandle = 100;
    static constexpr int LpHandle = 200;

    explicit Chartview(QWidget *parent = nullptr);

    // Plot geometry of a widget of the given size; the numbers the grid,
    // the curves and the mouse work from.
    struct Layout
    {
        float plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
        float pxPerDb = 0, pxPerLn = 0, zeroDbY = 0;
        int rightX = 0;
        int bottomY = 0;
        PlotMapping mapping;
        ChartGrid grid;
    };
    static Layout layoutFor(int width, int height);

    void setChartData(const ChartData &data);
    const ChartData &chartData() const { return data; }
    void setAutoUpdate(bool on);
    void selectSegment(int num);
    // which 0 high-pass, 1 low-pass; code a FilterType::ChartCutType.
    void setCutType(int which, int code, int bypass);
    void setBandType(int index, int value);
    void setFreqRange(int min, int max);
    void setHpRange(int min, int max);
    void setLpRange(int min, int max);
    void updateBandCurve(int index);

    // Mouse editing helpers.
    int hitTest(QPointF p);
    void setBandFreq(int index, int hz);
    void trySetBandFreq(int index, int hz);
    void setCutHitTest(bool hp, bool lp);
    void setCutValue(int index, int hz);
    void setCutFromX(int index, int x);
    int setCutFromPermille(int index, int permille);

    // Coordinate conversions, single precision.
    float xOfFrequency(float f) const;
    float frequencyOfX(float x) const;
    QPointF pointOf(float f, float dB) const;
    float cutPermille(int index) const;

    // The hit rectangles as last drawn; empty until then.
    QRectF bandHitRect(int band) const;
    QRectF cutHitRect(int side) const;
    // The finished picture that paintEvent shows.
    const QPixmap &picture() const { return composite; }
    // The curves as last computed, in widget pixels.
    const QVector<QPointF> &sumCurvePoints() const { return sumPoints; }
    const QVector<QPointF> &bandCurvePoints() const { return bandPoints; }
    // Drawn next to the cut handles; the host writes it directly.
    bool cutShown[2] = {true, true};

public slots:
    void initChart();
    void resetInChart(int num);
    void resetOutChart(int num);
    void SelectSeg(int num);
    void setHLP_VAL(int index, int value);
    void setType_H(int num);
    void setType_L(int num);
    void setvalue_F(int index, float value);
    void setvalue_G(int index, float value);
    void setvalue_Q(int index, float value);
    // Acts on every third call only, on the selected band.
    void setvalue_Q(float value);
    void setEQ_Value(int index, float g, float q, float f);
    void setShilf();
    void setPass(bool pass);
    void setEQPass(bool pass);
    void setTracer(bool tracer);
    void setDEQPass(bool pass, int num);
    void setGEQPass(bool pass);
    void setGEqQType(bool qtype);
    void setQarrows(bool arrows);
    void setCandrag(bool candrag);
    void setGainrange(int max, int min);

    int pEQ_N_Value() const { return selected; }
    int getType_H() const { return data.hpFamily; }
    int getType_L() const { return data.lpFamily; }
    int getCut_L() const { return int(data.hpFreq); }
    int getCut_H() const { return int(data.lpFreq); }
    int getShelf(int num) const;
    float getCurQ() const;
    bool getPass() const { return eqPass; }
    int getSegNum() const { return data.count; }

signals:
    void freqChanged(int index, short value);
    void gainChanged(int index, float value);
    void qChanged(int index, float value);
    void passChange(bool pass);
    void shiftChange(int index, bool checked);
    void resetSig();
    void hTypeChanged(int value);
    void lTypeChanged(int value);
    void RangeChange();
    void segChang(int index, float value);
    void sizeChange();
    void valueChange(GEQ_Param param);
    void selectChang(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setSegNum(int count);
    void setCutRange(int &low, int &high, int min, int max) const;
    void setBandValue(float (ChartData::*field)[MaxBands], int index, float value);
    void initBandColors();
    void applyChartData();
    void resetBands(int num);
    void computeLayout();
    void drawGrid();
    void redraw();
    void redrawAll();
    void redrawSelection();
    void paintOtherAreas(int except);
    bool isBand(int index) const { return index >= 0 && index < heldCount(); }
    int heldCount() const;
    float responseY(float dB) const;
    void computeBandCurve(int j);
    void computeSumCurve();
    void drawBandArea(QPainter &painter);
    void drawSumCurve(QPainter &painter);
    void paintMarker(QPainter &painter, int j, QPointF centre, int r) const;
    const QPixmap &markerSprite(int j, int r);
    void drawBandMarker(QPainter &painter, int j, bool ring, int ringWidth);
    void drawCutHandle(QPainter &painter, int side, bool ring, int ringWidth);
    void drawBypassText(QPainter &painter);
    void storeCut(int side, int hz);
    void dragBand(int x, int y);
    void dragCut(int side, int x);
    void dragQ(int x);
    void emitValue(int index);

    QPixmap background;
    QPixmap unselectedLayer;
    QPixmap composite;
    int bottomY = 0;
    int rightX = 0;
    int maxFreq = 20000, minFreq = 20;
    int lpMin = 20, lpMax = 20000;
    int hpMax = 20000, hpMin = 20;
    float zeroDbY = 0;
    float pressQ = 0;
    QColor bandColor[MaxBands];
    int pressX = 0, pressY = 0;
    int releaseX = 0, releaseY = 0;
    QRectF bandRect[MaxBands];
    QRectF cutRect[2];
    bool hit = false;
    bool pressed = false;
    bool eqPass = true;
    bool autoUpdate = true;
    bool cutHitTest[2] = {true, true};
    QList<int> hitList;
    float widgetHeight = -1, widgetWidth = -1;
    float plotLeft = 0, plotTop = 0;
    float plotWidth = 0, plotHeight = 0;
    float lastX = -1, lastY = -1;
    float pxPerDb = 0;
    float pxPerLn = 0;
    GeqResponse::CutTable cuts;   // hpSectionQ, lpSectionQ
    QVector<QPointF> sumPoints;
    QVector<QPointF> bandPoints;
    QPolygonF polyline;
    ChartData data;
    ChartData initialData;
    int selected = -1;
    QColor areaColor{120, 120, 120, 150};
    QColor sumColor{0, 255, 0};
    int cutMaxFreq[2] = {20000, 20000};
    int cutMinFreq[2] = {20, 20};
    bool cutDraggable[2] = {true, true};
    bool tracer = true;
    bool qarrows = true;
    bool candrag = true;
    int gainMax = 12, gainMin = -30;
    bool geqPass = true;
    bool deqPass[GeqResponse::DeqFlags] = {true, true, true, true, true};
    bool geqQType = false;

    PlotMapping mapping;
    ChartGrid grid;
    QPixmap markerSprites[MaxBands];
    int spriteRadius = -1;
    qreal spriteRatio = 0;
    std::vector<GeqResponse::ChartPoint> response;   // scratch of the curve math
};
