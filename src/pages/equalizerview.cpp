#include "equalizerview.h"


EqualizerView::EqualizerView(QWidget *parent)
    : QWidget(parent)
{
}

void EqualizerView::setMode(int mode)
{
    eqMode = mode;
}

void EqualizerView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
}

void EqualizerView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void EqualizerView::onSetDEQ_Gain()
{
}

void EqualizerView::onClearDEQ_Gain()
{
}
