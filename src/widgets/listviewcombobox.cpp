/*
 * Puts in a plain QListView once, at the first opening, before the base class shows the popup.
 */
#include "listviewcombobox.h"

#include <QListView>

ListViewComboBox::ListViewComboBox(QWidget *parent)
    : LazyPopupComboBox(parent)
{
}

void ListViewComboBox::showPopup()
{
    if (!listViewSet) {
        listViewSet = true;
        makePopup();
        setView(new QListView(this));
    }
    LazyPopupComboBox::showPopup();
}
