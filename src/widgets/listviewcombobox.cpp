#include "listviewcombobox.h"

#include <QListView>

ListViewComboBox::ListViewComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void ListViewComboBox::showPopup()
{
    if (!listViewSet) {
        listViewSet = true;
        setView(new QListView(this));
    }
    QComboBox::showPopup();
}
