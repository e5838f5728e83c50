#pragma once

#include <QComboBox>

// A combo box whose popup list is a plain QListView, so the items take their
// height from the style sheet. The list is made when the popup first opens:
// made with the box, it would be laid out again at every font and style
// change of a page that is being built.
class ListViewComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ListViewComboBox(QWidget *parent = nullptr);

    void showPopup() override;

private:
    bool listViewSet = false;
};
