#pragma once

#include "framelesswindow.h"

#include <QWidget>

// The frame the console's top-level windows other than the main window
// share: a window without a system frame that draws its own title row
// (`label_title`, `toolButton_close`), moves when dragged by any place no
// child takes the mouse, resizes at 4-pixel bands along its edges, and sets
// its texts again on every language change. The window flags (window,
// frameless, minimise button), the modality and the window states without
// border resizing are set at construction; a window builds its form, then
// calls initFrame().
class FramelessDialog : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessDialog(QWidget *parent = nullptr, Qt::WindowModality modality = Qt::ApplicationModal,
                             Frameless::BorderOff borderOff = Frameless::BorderOff::Never);

    const FramelessBehaviour &frame() const { return behaviour; }

protected:
    // Presses on the form's children in a border band resize the window.
    void initFrame();

    // Sets the texts a language change re-applies.
    virtual void retranslate() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

protected slots:
    // Hides the window; nothing is undone or sent. A window that does more
    // overrides it as a plain function, not a slot, so that the button
    // stays connected once.
    virtual void on_toolButton_close_clicked();

private:
    FramelessBehaviour behaviour;
};
