#pragma once

#include "compcurve.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// The compressor's static transfer curve over a 100 dB grid: where
// compression starts (level), how hard (ratio), how round the corner is
// (knee) and how far the whole curve is moved up or down (threshold). It only
// displays; its one signal reports a click and nothing listens to it yet.
class COMP_VIEW : public QWidget
{
    Q_OBJECT

public:
    explicit COMP_VIEW(QWidget *parent = nullptr);

    // Each setter redraws the curve at once.
    void setParameters(int level, int ratio, int active, int knee, int threshold);
    void setLevel(int dB);
    void setRatio(int percent);
    void setKnee(int pixels);
    void setThreshold(int dB);

    int level() const { return int(m_params.level); }
    int ratio() const { return int(m_params.ratio); }
    int knee() const { return int(m_params.knee); }
    int threshold() const { return int(m_params.threshold); }
    bool isActive() const { return m_active != 0; }
    QColor curveColour() const;
    // What the last redraw drew; empty before the first resize.
    const CompCurve::Geometry &geometry() const { return m_geometry; }

    static constexpr int LabelWidth = 30;
    static constexpr int HandleSize = 14;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setOne(double CompCurve::Parameters::*field, int value);
    void setParams(const CompCurve::Parameters &params, int active);
    void drawGrid();
    void drawCurve();

    CompCurve::Parameters m_params;
    int m_active = 0;
    QSizeF m_size;
    CompCurve::Geometry m_geometry;
    QPoint m_press;
    // Background, grid and labels; the same plus the curve, which is painted.
    QPixmap m_grid;
    QPixmap m_display;
};
