#pragma once

#include <QSlider>
#include <QVector>

// Fader of the gain and delay strips: a QSlider that draws its own tick
// marks, moves one step per wheel event and jumps to a fixed position on a
// double-click.
class DSlider : public QSlider
{
    Q_OBJECT

public:
    explicit DSlider(QWidget *parent = nullptr);

    // Heights of the tick marks for a fader `height` pixels high: 17 evenly
    // spaced rows from 10 to height - 10.
    static QVector<qreal> tickRows(int height);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
