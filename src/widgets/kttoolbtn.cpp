#include "kttoolbtn.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>

KTToolBtn::KTToolBtn(QWidget *parent)
    : QToolButton(parent)
    , m_caption(tr("Button Text"))
{
    // 100 x 20 logical pixels, stretched from the image made for the screen's
    // pixel ratio (the icon loader picks the @2x file where it helps).
    const qreal ratio = devicePixelRatioF();
    const QPixmap source = QIcon(QStringLiteral(":/img/image/connect.png")).pixmap(QSize(100, 20));
    m_picture = source.scaled(QSize(100, 20) * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_picture.setDevicePixelRatio(ratio);
}

void KTToolBtn::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_caption = tr("Button Text");
        update();
    }
}

void KTToolBtn::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const int fontHeight = fontMetrics().height();
    p.drawText(QRect(QPoint(0, 2), QPoint(width() - 1, fontHeight + 1)), Qt::AlignHCenter | Qt::AlignTop, m_caption);
    p.drawPixmap((width() - 100) / 2, fontHeight + 2, m_picture);
}
