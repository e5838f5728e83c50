#pragma once

#include "chartgrid.h"
#include "firdesign.h"
#include "plotmapping.h"

#include <QPixmap>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <vector>

// Magnitude response of one FIR filter: a green curve over a white grid on
// black, 10 Hz..24 kHz across and +12 dB down to a chosen floor. The view
// designs the coefficients of the four filter kinds itself or takes external
// ones, and hands them out for export.
//
// The grid is drawn on resize and floor changes only; a parameter change
// draws the new curve over a copy of it, and paintEvent copies the result.
class DFirDrawView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxCoefficients = FirDesign::MaxTaps;
    static constexpr quint8 marginTop = 10;
    static constexpr quint8 marginLeft = 40;
    static constexpr quint8 marginRight = 10;
    static constexpr quint8 marginBottom = 20;
    static constexpr int topDb = 12;
    static constexpr quint32 fMax = 24000;
    static constexpr quint32 fMin = 10;

    explicit DFirDrawView(QWidget *parent = nullptr);

    // Plot geometry and grid of a view of the given size and floor.
    struct Layout
    {
        int plotH = 0, plotW = 0, plotLeft = 0, plotTop = 0;
        double pxPerDb = 0;
        double pxPerLn = 0;
        PlotMapping mapping;
        ChartGrid grid;
    };
    static Layout layoutFor(QSize size, int floorDb);

    // kind 0 low-pass .. 3 band-stop; order M gives M + 1 taps (0..1024).
    void setFirParam(int freq1, int freq2, quint8 window, quint8 kind, float attenuation, int order);
    // At most 1025 coefficients; the rest of count is dropped.
    void setFirData(const double *coef, int count);
    void setBypass(bool on);
    void setDbFloor(int dB);
    int dbFloor() const { return floorDb; }
    void setAutoUpdate(bool on);
    // Copies up to 1025 coefficients.
    void getFirData(double *out, int count) const;

    void firHandle();
    double responseDb(int frequency) const;
    static float gridFrequency(int steps, int j);

    int firOrder() const { return order; }
    bool isExternal() const { return external; }
    // The sampled curve in widget pixels and the finished picture.
    const QVector<QPointF> &curvePoints() const { return points; }
    const QPixmap &picture() const { return composite; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void computeLayout();
    void drawGrid();
    void updateCurve();
    void samplePoints(int steps);
    void drawCurve();
    bool laidOut() const { return !background.isNull(); }

    double pxPerDb = 0;
    double pxPerLn = 0;
    int plotH = 0, plotW = 0, plotLeft = 0, plotTop = 0;
    int floorDb = -96;
    int order = 256;
    float freq1 = 99, freq2 = 99;
    quint8 window = 0;
    quint8 kind = 0;
    float attenuation = 0;
    bool bypass = false;
    bool autoUpdate = true;
    bool external = false;
    QVector<QPointF> points;
    std::vector<double> columnX; // x of each grid point, for the present layout
    int columnXSteps = -1;
    double coefficients[MaxCoefficients];
    QPixmap background;
    QPixmap composite;

    PlotMapping mapping;
    ChartGrid grid;
};
