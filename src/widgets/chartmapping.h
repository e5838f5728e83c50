#pragma once

#include <QRectF>

// Pixels of a response plot: frequency on a logarithmic axis across, level in
// dB on a linear axis down. Painting and mouse handling of a plot both go
// through one of these.
class ChartMapping
{
public:
    ChartMapping() = default;
    // minHz..maxHz span the plot's width, topDb..bottomDb its height.
    ChartMapping(const QRectF &plot, double minHz, double maxHz, double topDb, double bottomDb);

    const QRectF &plot() const { return m_plot; }
    double pxPerLn() const { return m_pxPerLn; }
    double pxPerDb() const { return m_pxPerDb; }

    double hzToX(double hz) const;
    // Back from pixels with 2.71828 as the base, as every response editor of
    // the console does, so one pixel names the same frequency in each.
    double xToHz(double x) const;
    double dbToY(double db) const;
    double yToDb(double y) const;

private:
    QRectF m_plot;
    double m_lnMin = 0;
    double m_topDb = 0;
    double m_pxPerLn = 0;
    double m_pxPerDb = 0;
};
