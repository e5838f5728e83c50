#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QWidget;
class QWindow;

// What a window without a system frame needs to be moved and resized: the
// border hit test (a pure function, shared by every frameless window) and
// the mouse handling around it.
namespace Frameless {

constexpr int BandWidth = 4;

// The Windows hit-test answers; NoBand for a point in no band.
enum HitCode : int {
    NoBand = 0,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// The window states in which a window answers no border hit test.
enum class BorderOff {
    Never,
    WhileMaximized,   // the state is exactly Qt::WindowMaximized
    WhileNormal,      // the state is exactly Qt::WindowNoState
};

bool borderTestOff(Qt::WindowStates state, BorderOff off);

// The band of the point (rx, ry), relative to the window's top-left pixel,
// in a window of width x height. Bands are 4 pixels wide: 1..4 from the left
// and top edges (the outermost column and row belong to none), width-4..width-1
// and height-4..height-1 on the right and bottom. Where bands overlap the
// corners win, and of the sides bottom over top over right over left.
int hitTest(int rx, int ry, int width, int height, Qt::WindowStates state, BorderOff off);

// The edges a hit code resizes; none for NoBand.
Qt::Edges edgesOf(int code);

// Dragging is off while the state is exactly maximized.
bool dragOff(Qt::WindowStates state);

} // namespace Frameless

// The frameless behaviour of one top-level window. The window forwards its
// mouse handlers and nativeEvent here. On Windows the system resizes the
// window from the answer to its hit-test message and a drag moves it; on
// other systems a left press in a band asks the window manager to resize
// (also when the press lands on a child), any other left press asks it to
// move the window, and where it cannot the window moves itself while dragged.
class FramelessBehaviour : public QObject
{
public:
    // Hands a press over to the window system: move the window (no edges)
    // or resize it from these edges. False when the system cannot.
    using SystemGrab = std::function<bool(QWindow *window, Qt::Edges edges)>;
    // Tests install their own; an empty one brings QWindow's back. Returns
    // the one it replaces.
    static SystemGrab setSystemGrab(SystemGrab grab);

    FramelessBehaviour(QWidget *window, Frameless::BorderOff borderOff);

    // Presses on the window's children (existing now) in a border band
    // resize the window too, as the Windows hit test does for them.
    void watchChildren();

    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    // True when the message was answered (*result holds the answer); false
    // leaves it to the window's base class.
    bool nativeEvent(const QByteArray &eventType, void *message, long *result);

    bool dragging() const { return dragActive; }
    QPoint pressPosition() const { return QPoint(dragStartX, dragStartY); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A left press at pos (window coordinates): resize from its band.
    bool grabBorder(QPoint pos);

    QWidget *window;
    Frameless::BorderOff borderOff;
    bool dragActive = false;
    int dragStartX = 0;
    int dragStartY = 0;
};
