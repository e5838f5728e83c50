#include "channelbackdrop.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// The panels' corner radius.
constexpr qreal kRadius = 3;

} // namespace

ChannelBackdrop::ChannelBackdrop(QWidget *panel_, const QStringList &images_)
    : QObject(panel_)
    , panel(panel_)
    , images(images_)
{
    // Loaded when first painted; QIcon picks the @2x picture where it is sharper.
    icons.resize(images.size());
    panel->installEventFilter(this);
}

void ChannelBackdrop::show(int newIndex)
{
    const int valid = newIndex >= 0 && newIndex < images.size() ? newIndex : -1;
    if (valid == index)
        return;
    index = valid;
    panel->update();
}

bool ChannelBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    // The panel has drawn its own background by now; its paint event and its
    // children come after.
    if (watched == panel && event->type() == QEvent::Paint && index >= 0) {
        QIcon &icon = icons[index];
        if (icon.isNull())
            icon = QIcon(images.at(index));
        QPainter p(panel);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(panel->rect()), kRadius, kRadius);
        p.setClipPath(rounded);
        p.drawPixmap(panel->rect(), icon.pixmap(panel->size()));
    }
    return QObject::eventFilter(watched, event);
}
