#pragma once

#include "consolepage.h"

#include <QWidget>

class QButtonGroup;

namespace Ui {
class Matrix_View;
}

// Entry input * 8 + output is 1 while the route line from that input to that
// output is drawn on the routing page, 0 otherwise. GUI thread only.
extern quint8 routeLineDrawn[32];

// The 4 x 8 routing matrix: a crosspoint button for every input and output,
// RESET, and the route drawing beside them. A click writes the input's
// routing byte for that output and sends a "UI_MATRIX" notice; the page
// reloads itself from the records when the window asks.
class Matrix_View : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    static constexpr int Crosspoints = 32;

    explicit Matrix_View(QWidget *parent = nullptr);
    ~Matrix_View() override;

    QWidget *pageWidget() override { return this; }
    void refreshView() override;
    // Shows or hides the crosspoints of input D and outputs 7 and 8.
    void setDeviceVariant(char variant) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

protected:
    void changeEvent(QEvent *event) override;
    // The crosspoints are made when the page is first shown or reloaded.
    void showEvent(QShowEvent *event) override;

private slots:
    void onNum_ButtonObj(int num);
    void on_pushButton_reset_clicked();

private:
    void ensureBuilt();
    void applyVariant();
    // Button, page state and drawing of one crosspoint, from a reload.
    void applyCrosspoint(int id, bool on);
    void drawRoute(int id, bool on);
    void retranslate();

    Ui::Matrix_View *ui = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    // 1 while crosspoint input * 8 + output is on; a click decides from it.
    quint8 routeState[Crosspoints] = {};
    bool identified = false;
    char variant = 0;
};
