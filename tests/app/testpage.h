#pragma once

#include "consolepage.h"

#include <QStringList>
#include <QWidget>

namespace Ui {
class TestPage;
}

// A page made the way every page is made (a form and a class implementing
// the page interface) that shows and raises the gain of input A, to show
// that a new page joins the window by rows in its tables alone.
class TestPage : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    static const QString tag;

    explicit TestPage(QWidget *parent = nullptr);
    ~TestPage() override;

    QWidget *pageWidget() override { return this; }
    void onMessageHandle(QString send, MessageCtl msg) override;
    void refreshView() override;
    void refreshLinkButtons() override;

    // What the window called, oldest first.
    QStringList calls;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

private slots:
    void on_toolButton_up_clicked();

private:
    Ui::TestPage *ui;
};
