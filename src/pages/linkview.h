#pragma once

#include "consolepage.h"
#include "framelessdialog.h"
#include "linkgrid.h"

#include <QList>

class QButtonGroup;
class QToolButton;

namespace Ui {
class LinkView;
}

// The channel link dialog: inputs with inputs and outputs with outputs are
// arranged into link groups on two triangular grids of cell buttons (see
// LinkGrid). A click that moves a channel rewrites the groups and link bytes
// of its side and reports a "UI_LINK" notice of kind 79; Reset dissolves
// every group of both sides. The dialog reads the groups afresh each time it
// is refreshed, not while it is open.
class LinkView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit LinkView(QWidget *parent = nullptr);
    ~LinkView() override;

    QWidget *pageWidget() override { return this; }
    // Shows the variant's channels and draws both grids from the link
    // groups; sends nothing. Before a device has identified itself it does
    // nothing.
    void refreshView() override;
    void setDeviceVariant(char variant) override;

    // The look of a lit cell; an unlit cell has no style sheet of its own.
    static const QString linkedCellStyle;

signals:
    void sigDataChange(QString tag, MessageCtl msg);

public slots:
    void onInToolButtonClicked(int num);
    void onOutToolButtonClicked(int num);

private slots:
    // Reset.
    void on_pushButton_cancel_clicked();

protected:
    void setUpForm() override;
    void retranslate() override;

private:
    struct Side
    {
        LinkGrid cells;
        int firstChannel;            // 0 inputs, 4 outputs
        QList<QToolButton *> buttons; // by cell number
    };

    void clickCell(Side &side, int num);
    void drawSide(const Side &side);
    // The groups and link bytes of the side, from its columns.
    void writeSide(const Side &side);
    void logClick(const Side &side);
    void applyVariant();
    // The variant and the cells of the last refresh on the form.
    void showGroups();
    void sendLinkNotice();
    // The source text of a channel's name, looked up in the "QLabel" context.
    static const char *channelName(const Side &side, int index);

    Ui::LinkView *ui = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    Side inputSide{LinkGrid(4), 0, {}};
    Side outputSide{LinkGrid(8), 4, {}};
    // Per channel 0..11: the link group index + 1 it belongs to, 0 for none.
    quint8 groupMark[12] = {};
    bool identified = false;
    char variant = 0;
    // The variant of the last refresh with a device, if there was one.
    char shownVariant = 0;
    bool refreshed = false;
};
