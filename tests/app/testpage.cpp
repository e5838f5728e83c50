/*
 * A minimal page that records in calls what it is told to do, shows the stored gain of channel 0
 * and raises it by one through writeAndNotify().
 */
#include "testpage.h"
#include "ui_testpage.h"

#include "pagenotice.h"

const QString TestPage::tag = QStringLiteral("UI_TESTPAGE");

TestPage::TestPage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TestPage)
{
    ui->setupUi(this);
}

TestPage::~TestPage()
{
    delete ui;
}

void TestPage::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(msg)
    calls << QStringLiteral("notice ") + send;
}

void TestPage::refreshView()
{
    calls << QStringLiteral("reload");
    int gain = 0;
    {
        // The lock covers only the read of the table; the label is set after it is released.
        RecordsLock lock;
        gain = AllData::channelTable[0].gain;
    }
    ui->label_gain->setText(QString::number(gain));
}

void TestPage::refreshLinkButtons()
{
    calls << QStringLiteral("linkButtons");
}

void TestPage::on_toolButton_up_clicked()
{
    writeAndNotify(this, tag, MessageCtl::of(KindGain, TypeNumCH(TypeNumCH::Input, 0)),
                   [] { ++AllData::channelTable[0].gain; });
}
