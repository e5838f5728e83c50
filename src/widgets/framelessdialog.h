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
//
// A window the main window builds with itself and keeps hidden until it is
// opened defers its form instead: it calls deferForm() in its constructor
// and builds the form in setUpForm(), which runs, with the frame and the
// texts of a language change that came before, when the window is first
// shown. Until then a refresh only keeps what the form will show
// (formReady() is false), and setUpForm() shows it.
class FramelessDialog : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessDialog(QWidget *parent = nullptr, Qt::WindowModality modality = Qt::ApplicationModal,
                             Frameless::BorderOff borderOff = Frameless::BorderOff::Never);

    const FramelessBehaviour &frame() const { return behaviour; }

    void setVisible(bool visible) override;
    // Sets a deferred form up now, as the first show would; for those that
    // reach into the form of a window not shown yet.
    void ensureForm();

protected:
    // Presses on the form's children in a border band resize the window.
    void initFrame();

    void deferForm() { formDeferred = true; }
    bool formReady() const { return !formDeferred; }
    // Builds the deferred form and shows the state kept for it; the frame
    // follows.
    virtual void setUpForm() {}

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
    bool formDeferred = false;
    bool languageChanged = false;
};
