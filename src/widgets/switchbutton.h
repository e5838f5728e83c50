#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

// On/off switch: a track and a slider that slides to the other end when the
// state changes. A mouse press toggles it and emits checkedChanged; code sets
// the state with setChecked or ChangeBypass, neither of which emits.
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    enum ButtonStyle : int {
        ButtonStyle_Rect = 0,     // rounded rectangle track and slider
        ButtonStyle_CircleIn = 1, // capsule track, round slider inside it
        ButtonStyle_CircleOut = 2, // round slider reaching beyond a narrower track
        ButtonStyle_Image = 3,    // the on or off image, no slider
    };

    explicit SwitchButton(QWidget *parent = nullptr);

    bool isChecked() const { return checked; }
    // The slider's offset from its off position, in pixels.
    int sliderOffset() const { return startX; }
    bool isSliding() const;

public slots:
    void setChecked(bool checked);
    void setButtonStyle(SwitchButton::ButtonStyle buttonStyle);
    void setBgColor(const QColor &bgColorOff, const QColor &bgColorOn);
    void setSliderColor(const QColor &sliderColorOff, const QColor &sliderColorOn);
    void setTextColor(const QColor &textColorOff, const QColor &textColorOn);
    void setText(const QString &textOff, const QString &textOn);
    void setImage(const QString &imageOff, const QString &imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);
    void ChangeBug();
    // 0 off, 1 on, anything else keeps the state; slides to it in every case.
    void ChangeBypass(int num);

signals:
    void checkedChanged(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void updateValue();

private:
    // The slider's offset at the end of the current state, for this size.
    int targetOffset() const;
    int stepFor(int width) const;
    void startSlide();

    bool checked = false;
    ButtonStyle buttonStyle = ButtonStyle_CircleIn;
    QColor bgColorOff{190, 190, 190};
    QColor bgColorOn{209, 233, 255};
    QColor sliderColorOff{80, 80, 80};
    QColor sliderColorOn{100, 184, 255};
    // Kept for callers; the looks do not paint text.
    QColor textColorOff{55, 55, 55};
    QColor textColorOn{0, 151, 251};
    QString textOff = QStringLiteral("OFF");
    QString textOn = QStringLiteral("ON");
    QString imageOff = QStringLiteral(":/image/btncheckoff1.png");
    QString imageOn = QStringLiteral(":/image/btncheckon1.png");
    QPixmap pixmapOff;
    QPixmap pixmapOn;
    int space = 2;
    int rectRadius = 10;
    int step = 1;
    int startX = 0;
    int endX = 0;
    QTimer *timer;
    bool animate = true;
};
