#include "framelessdialog.h"

#include <QEvent>

FramelessDialog::FramelessDialog(QWidget *parent, Qt::WindowModality modality, Frameless::BorderOff borderOff)
    // Flags given after the form is built would re-polish every child.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
    , behaviour(this, borderOff)
{
    setWindowModality(modality);
}

void FramelessDialog::initFrame()
{
    behaviour.watchChildren();
}

void FramelessDialog::ensureForm()
{
    if (!formDeferred)
        return;
    formDeferred = false;
    setUpForm();
    initFrame();
    if (languageChanged)
        retranslate();
}

void FramelessDialog::setVisible(bool visible)
{
    // Set up before the show, as a form built with the window would be.
    if (visible)
        ensureForm();
    QWidget::setVisible(visible);
}

void FramelessDialog::mousePressEvent(QMouseEvent *event)
{
    behaviour.mousePress(event);
}

void FramelessDialog::mouseReleaseEvent(QMouseEvent *event)
{
    behaviour.mouseRelease(event);
}

void FramelessDialog::mouseMoveEvent(QMouseEvent *event)
{
    behaviour.mouseMove(event);
}

bool FramelessDialog::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    if (behaviour.nativeEvent(eventType, message, result))
        return true;
    return QWidget::nativeEvent(eventType, message, result);
}

void FramelessDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A deferred form takes the texts when it is set up.
        if (formDeferred)
            languageChanged = true;
        else
            retranslate();
        return;
    }
    QWidget::changeEvent(event);
}

void FramelessDialog::on_toolButton_close_clicked()
{
    close();
}
