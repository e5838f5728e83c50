/*
 * Moves and resizes a window that has no system frame. A point is classified by hitTest into a
 * border band or none. On Windows that code answers the native hit-test message; elsewhere a left
 * press in a band, on the window or on a watched child, is handed to the window system as a
 * resize. A press outside the bands starts a move, made by the window system where it agrees and
 * otherwise by the window itself from press to release.
 */
#include "framelesswindow.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace Frameless {

bool borderTestOff(Qt::WindowStates state, BorderOff off)
{
    switch (off) {
    case BorderOff::WhileMaximized:
        return state == Qt::WindowMaximized;
    case BorderOff::WhileNormal:
        return state == Qt::WindowNoState;
    case BorderOff::Never:
        break;
    }
    return false;
}

// Coordinates are relative to the window's top left corner. In a 300 by 200 window with 4-pixel
// bands, the point (2, 198) is both left and bottom: the code goes from HitLeft to HitBottom and
// ends as HitBottomLeft. The corners must therefore stay after the single edges.
int hitTest(int rx, int ry, int width, int height, Qt::WindowStates state, BorderOff off)
{
    if (borderTestOff(state, off))
        return NoBand;
    const bool left = rx >= 1 && rx <= BandWidth;
    const bool right = rx >= width - BandWidth && rx <= width - 1;
    const bool top = ry >= 1 && ry <= BandWidth;
    const bool bottom = ry >= height - BandWidth && ry <= height - 1;

    // Later answers take precedence.
    int code = NoBand;
    if (left)
        code = HitLeft;
    if (right)
        code = HitRight;
    if (top)
        code = HitTop;
    if (bottom)
        code = HitBottom;
    if (left && top)
        code = HitTopLeft;
    if (right && top)
        code = HitTopRight;
    if (left && bottom)
        code = HitBottomLeft;
    if (right && bottom)
        code = HitBottomRight;
    return code;
}

Qt::Edges edgesOf(int code)
{
    switch (code) {
    case HitLeft: return Qt::LeftEdge;
    case HitRight: return Qt::RightEdge;
    case HitTop: return Qt::TopEdge;
    case HitBottom: return Qt::BottomEdge;
    case HitTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight: return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

bool dragOff(Qt::WindowStates state)
{
    return state == Qt::WindowMaximized;
}

} // namespace Frameless

namespace {

bool windowSystemGrab(QWindow *window, Qt::Edges edges)
{
    // A widget has no window handle before its native window exists; false then lets the caller go
    // on without the window system.
    if (!window)
        return false;
    // No edges means a move. Either call returns false where the platform does not support it.
    return edges ? window->startSystemResize(edges) : window->startSystemMove();
}

FramelessBehaviour::SystemGrab &systemGrab()
{
    static FramelessBehaviour::SystemGrab grab = windowSystemGrab;
    return grab;
}

} // namespace

FramelessBehaviour::SystemGrab FramelessBehaviour::setSystemGrab(SystemGrab grab)
{
    // Copied before the slot is overwritten, so the caller can put it back later. An empty grab
    // restores the real window system calls.
    SystemGrab previous = systemGrab();
    systemGrab() = grab ? std::move(grab) : SystemGrab(windowSystemGrab);
    return previous;
}

FramelessBehaviour::FramelessBehaviour(QWidget *window, Frameless::BorderOff borderOff)
    : QObject(window)
    , window(window)
    , borderOff(borderOff)
{
}

// Reaches only the children that exist at the time of the call, so the form must be built first.
// Installing the filter again on the same child does not make it run twice.
void FramelessBehaviour::watchChildren()
{
#ifndef Q_OS_WIN
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
#endif
}

bool FramelessBehaviour::grabBorder(QPoint pos)
{
#ifdef Q_OS_WIN
    // The answer to the hit-test message resizes; a press never does.
    Q_UNUSED(pos)
    return false;
#else
    const Qt::WindowStates state = window->windowState();
    if (state == Qt::WindowMaximized)
        return false;
    const int code = Frameless::hitTest(pos.x(), pos.y(), window->width(), window->height(), state, borderOff);
    if (code == Frameless::NoBand)
        return false;
    // A refused resize returns false, so mousePress goes on to try a move with the same press.
    return systemGrab()(window->windowHandle(), Frameless::edgesOf(code));
#endif
}

void FramelessBehaviour::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->localPos().toPoint();
    if (grabBorder(pos))
        return;
#ifndef Q_OS_WIN
    // The window manager moves the window where it can; it then knows the
    // screens' edges and snapping, and the window needs no moves of its own.
    if (!Frameless::dragOff(window->windowState()) && systemGrab()(window->windowHandle(), {}))
        return;
#endif
    dragActive = true;
    dragStartX = pos.x();
    dragStartY = pos.y();
}

void FramelessBehaviour::mouseMove(QMouseEvent *event)
{
    if (Frameless::dragOff(window->windowState()) || !dragActive)
        return;
    const QPoint pos = event->localPos().toPoint();
    // Both positions are local to the window. A press at (50, 10) followed by a pointer at (53,
    // 12) moves the window by (3, 2), which brings the pointer back to (50, 10) locally, so the
    // start point needs no update.
    window->move(window->pos() + QPoint(pos.x() - dragStartX, pos.y() - dragStartY));
}

void FramelessBehaviour::mouseRelease(QMouseEvent *event)
{
    Q_UNUSED(event)
    dragActive = false;
}

bool FramelessBehaviour::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef Q_OS_WIN
    Q_UNUSED(eventType)
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_NCHITTEST)
        return false;
    // Screen coordinates, signed 16 bits each.
    const int x = short(LOWORD(msg->lParam));
    const int y = short(HIWORD(msg->lParam));
    const QRect g = window->geometry();
    const int code = Frameless::hitTest(x - g.x(), y - g.y(), g.width(), g.height(), window->windowState(),
                                        borderOff);
    // Left unanswered, the message gets its default handling.
    if (code == Frameless::NoBand)
        return false;
    *result = code;
    // Windows takes the code as the hit-test answer and runs the resize itself.
    return true;
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
#endif
}

bool FramelessBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *child = static_cast<QWidget *>(watched);
        // The filter also sits on children that are windows of their own; they are ruled out
        // before mapTo, which needs the window to be an ancestor of the child. Returning true
        // keeps the press from the child once the resize has begun.
        if (mouse->button() == Qt::LeftButton && child->window() == window
            && grabBorder(child->mapTo(window, mouse->localPos().toPoint())))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
