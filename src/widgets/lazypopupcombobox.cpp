#include "lazypopupcombobox.h"

#include <QAbstractItemView>
#include <QEvent>

LazyPopupComboBox::LazyPopupComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

bool LazyPopupComboBox::popupMade() const
{
    return findChild<QAbstractItemView *>() != nullptr;
}

void LazyPopupComboBox::makePopup()
{
    if (popupMade())
        return;
    // What the box skipped while there was no list: the style and the font
    // it would have passed on to the list as they came. Either makes it.
    QEvent style(QEvent::StyleChange);
    QComboBox::changeEvent(&style);
    QEvent font(QEvent::FontChange);
    QComboBox::changeEvent(&font);
}

void LazyPopupComboBox::showPopup()
{
    makePopup();
    QComboBox::showPopup();
}

QSize LazyPopupComboBox::sizeHint() const
{
    measured = true;
    return QComboBox::sizeHint();
}

QSize LazyPopupComboBox::minimumSizeHint() const
{
    measured = true;
    return QComboBox::minimumSizeHint();
}

void LazyPopupComboBox::changeEvent(QEvent *event)
{
    const bool forList = event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
    if (forList && !measured && !popupMade()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}
