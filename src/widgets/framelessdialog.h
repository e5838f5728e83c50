#pragma once

#include "framelesswindow.h"

#include <QWidget>

// The frame the tool-bar dialogs share: a top-level window without a system
// frame that draws its own title row (`label_title`, `toolButton_close`),
// shows application-modal, moves when dragged by any place no child takes
// the mouse, resizes at 4-pixel bands along its edges, and sets its texts
// again on every language change. The window flags (window, frameless,
// minimise button) and the modality are set at construction; a dialog
// builds its form, then calls initFrame().
class FramelessDialog : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessDialog(QWidget *parent = nullptr);

    const FramelessBehaviour &frame() const { return behaviour; }

protected:
    // Presses on the form's children in a border band resize the dialog.
    void initFrame();

    // Sets the texts a language change re-applies.
    virtual void retranslate() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

protected slots:
    // Hides the dialog; nothing is undone or sent.
    void on_toolButton_close_clicked();

private:
    FramelessBehaviour behaviour;
};
