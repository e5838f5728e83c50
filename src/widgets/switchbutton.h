#pragma once

#include <QColor>
#include <QWidget>

// On/off switch: a capsule track with a round slider. A mouse press toggles it
// and emits checkedChanged; code sets the state without a signal.
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    bool checked = false;

public slots:
    void setChecked(bool on);
    void setBgColor(const QColor &bgColorOff, const QColor &bgColorOn);

signals:
    void checkedChanged(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor bgColorOff{190, 190, 190};
    QColor bgColorOn{209, 233, 255};
    QColor sliderColorOff{80, 80, 80};
    QColor sliderColorOn{100, 184, 255};
};
