#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Busy spinner: twelve capsules, fading round the circle, on a translucent
// backdrop, with an optional text in the top left corner.
class QProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit QProgressIndicator(QWidget *parent = nullptr);

    int animationDelay() const { return m_delay; }
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    const QColor &color() const { return m_color; }
    bool isSpinning() const { return m_timerId != -1; }
    int angle() const { return m_angle; }
    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

    // Capsule geometry for a widget whose smaller side is `size` pixels.
    struct Capsule
    {
        int outerRadius = 0;
        int innerRadius = 0;
        int height = 0;
        int width = 0;
        int cornerRadius = 0;
    };
    static Capsule capsuleFor(int size);

public slots:
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(const QColor &color);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_angle = 0;
    int m_timerId = -1;
    int m_delay = 40;
    bool m_displayedWhenStopped = false;
    // Kept for callers; the capsules take the palette's text colour.
    QColor m_color = Qt::white;
};
