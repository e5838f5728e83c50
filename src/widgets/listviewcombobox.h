#pragma once

#include "lazypopupcombobox.h"

// A combo box whose popup list is a plain QListView, so the items take their
// height from the style sheet. The list is made when the popup first opens.
class ListViewComboBox : public LazyPopupComboBox
{
    Q_OBJECT

public:
    explicit ListViewComboBox(QWidget *parent = nullptr);

    void showPopup() override;

private:
    bool listViewSet = false;
};
