#pragma once

#include "consolepage.h"

#include <QWidget>

// Entry input * 8 + output is 1 while the route line from that input to that
// output is drawn on the routing page, 0 otherwise. GUI thread only.
extern quint8 routeLineDrawn[32];

// 4 x 8 routing matrix page. Its crosspoints and route lines are still to come.
class Matrix_View : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit Matrix_View(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }

    void refreshView() override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
};
