#include "chcopyview.h"

#include "alldata.h"

#include <QComboBox>
#include <QHBoxLayout>

ChCopyView::ChCopyView(QWidget *parent)
    : QWidget(parent)
    , comboBox_In_Copy(new QComboBox(this))
    , comboBox_Out_Copy(new QComboBox(this))
{
    comboBox_In_Copy->setObjectName(QStringLiteral("comboBox_In_Copy"));
    comboBox_Out_Copy->setObjectName(QStringLiteral("comboBox_Out_Copy"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(comboBox_In_Copy);
    layout->addWidget(comboBox_Out_Copy);
    refreshView();
}

void ChCopyView::refreshView()
{
    comboBox_In_Copy->clear();
    comboBox_Out_Copy->clear();

    if (variant != 'H' && variant != 'F')
        return;
    const int inputs = variant == 'F' ? 3 : Channel::InputCount;
    const int outputs = variant == 'F' ? 6 : Channel::OutputCount;
    for (int n = 0; n < inputs; ++n)
        comboBox_In_Copy->addItem(QStringLiteral("In") + QChar('A' + n));
    for (int n = 1; n <= outputs; ++n)
        comboBox_Out_Copy->addItem(QStringLiteral("Out%1").arg(n));
}

void ChCopyView::setDeviceVariant(char deviceVariant)
{
    variant = deviceVariant;
}
