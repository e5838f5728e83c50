#include "equalizerview.h"

#include "standincalls.h"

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
    StandInCalls::record(this, "refreshView");
    currentCh = ch;
}

void EqualizerView::onMessageHandle(QString send, MessageCtl msg)
{
    StandInCalls::record(this, "onMessageHandle", send);
    Q_UNUSED(msg)
}

void EqualizerView::onSetDEQ_Gain()
{
    StandInCalls::record(this, "onSetDEQ_Gain");
}

void EqualizerView::onClearDEQ_Gain()
{
    StandInCalls::record(this, "onClearDEQ_Gain");
}
