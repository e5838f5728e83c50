/*
 * Converts between plot pixels and values: frequency through its natural logarithm, level by a
 * straight scale.
 */
#include "chartmapping.h"

#include <cmath>

namespace {

constexpr double kLogBase = 2.71828;

} // namespace

ChartMapping::ChartMapping(const QRectF &plot, double minHz, double maxHz, double topDb, double bottomDb)
    : m_plot(plot)
    , m_lnMin(std::log(minHz))
    , m_topDb(topDb)
    , m_pxPerLn(plot.width() / (std::log(maxHz) - std::log(minHz)))
    , m_pxPerDb(plot.height() / std::abs(topDb - bottomDb))
{
}

double ChartMapping::hzToX(double hz) const
{
    return (std::log(hz) - m_lnMin) * m_pxPerLn + m_plot.left();
}

double ChartMapping::xToHz(double x) const
{
    // The base is slightly below e, so the way back is not exact: the pixel of 20000 Hz returns
    // about 19999.87 Hz.
    return std::pow(kLogBase, (x - m_plot.left()) / m_pxPerLn + m_lnMin);
}

double ChartMapping::dbToY(double db) const
{
    // With 24 dB at the top and 5 px per dB, 0 dB lies 120 px below the plot's top.
    return (m_topDb - db) * m_pxPerDb + m_plot.top();
}

double ChartMapping::yToDb(double y) const
{
    return m_topDb - (y - m_plot.top()) / m_pxPerDb;
}
