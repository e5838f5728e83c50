#include "level_view.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double WedgeWidth = 100.0;
constexpr double WedgeHeight = 500.0;
constexpr int Segments = 15;

} // namespace

Level_View::Level_View(QWidget *parent)
    : QWidget(parent)
{
}

double Level_View::coverHeight() const
{
    const double range = m_maxValue - m_minValue;
    // An empty range shows no level; a value left outside the range by a
    // later bound change shows as the nearer end.
    const double lit = range != 0.0 ? std::clamp((m_value - m_minValue) / range, 0.0, 1.0) : 0.0;
    return WedgeHeight * (1.0 - (std::isfinite(lit) ? lit : 0.0));
}

void Level_View::setColorHigh(const QColor &colour)
{
    m_colorHigh = colour;
    update();
}

void Level_View::setColorLow(const QColor &colour)
{
    m_colorLow = colour;
    update();
}

void Level_View::setValue(double v)
{
    if (v > m_maxValue)
        m_value = m_maxValue;
    else if (v < m_minValue)
        m_value = m_minValue;
    else
        m_value = v;
    update();
}

void Level_View::setMaxValue(double m)
{
    if (m_minValue > m) {
        m_maxValue = m_minValue;
        m_minValue = m;
    } else {
        m_maxValue = m;
    }
    update();
}

void Level_View::setMinValue(double m)
{
    if (m > m_maxValue) {
        m_minValue = m_maxValue;
        m_maxValue = m;
    } else {
        m_minValue = m;
    }
    update();
}

void Level_View::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWindow(QRect(QPoint(2, 0), QPoint(103, 539)));

    QLinearGradient gradient(50, 2, 50, WedgeHeight);
    gradient.setColorAt(0.0, m_colorHigh);
    gradient.setColorAt(0.3, m_colorMid);
    gradient.setColorAt(0.5, m_colorLow);
    gradient.setColorAt(1.0, m_colorLow);
    p.setBrush(gradient);
    p.drawRect(QRectF(0, 0, WedgeWidth, WedgeHeight));

    p.fillRect(QRectF(0, 0, WedgeWidth, coverHeight()), QColor(40, 40, 40, 225));

    // Gaps between the segments, and a mask from the right that leaves a
    // bar widening from 30 units at the bottom to 96 at the top.
    const QColor gap(43, 43, 43);
    for (int k = 1; k <= Segments; ++k) {
        const int y = int(WedgeHeight) - 500 * k / Segments;
        p.setPen(QPen(gap, 10, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(0, y), QPointF(WedgeWidth, y));
        const int left = int(WedgeWidth) - (1050 - 70 * (k - 1)) / Segments;
        p.setPen(QPen(gap, 35, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(left, y + 20), QPointF(WedgeWidth, y + 20));
    }
}
