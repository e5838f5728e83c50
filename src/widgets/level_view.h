#pragma once

#include <QColor>
#include <QWidget>

// Vertical level wedge of 15 segments under a colour gradient: the part
// above the level is covered dark. Drawn in fixed logical units that the
// painter stretches over the whole widget.
class Level_View : public QWidget
{
    Q_OBJECT

public:
    explicit Level_View(QWidget *parent = nullptr);

    double value() const { return m_value; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    // Height of the dark cover in the 500 units of the wedge.
    double coverHeight() const;

public slots:
    void setColorHigh(const QColor &colour);
    void setColorLow(const QColor &colour);
    void setValue(double v);
    void setMinValue(double m);
    void setMaxValue(double m);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_minValue = 0.0;
    double m_maxValue = 75.0;
    double m_value = 0.0;
    QColor m_colorHigh{185, 226, 8};
    QColor m_colorMid{115, 186, 8};
    QColor m_colorLow{80, 255, 0};
};
