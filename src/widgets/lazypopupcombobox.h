#pragma once

#include <QComboBox>

// A combo box whose popup list is made when it first opens. A plain combo
// box makes it at every style or font change, and a page being built in
// styled surroundings sees many: the hidden list with its frame and scroll
// bars would be built and polished for every box on show at start-up.
class LazyPopupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LazyPopupComboBox(QWidget *parent = nullptr);

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

    // True once the popup list exists.
    bool popupMade() const;
    // Makes the popup list now, if it is not made yet.
    void makePopup();

private:
    // The box keeps its measures until a style or font change it is told
    // of; once measured it is told of every change, list or not.
    mutable bool measured = false;
};
