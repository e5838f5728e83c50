#include "comp_gate_view.h"


Comp_Gate_View::Comp_Gate_View(QWidget *parent)
    : QWidget(parent)
{
}

void Comp_Gate_View::refreshView()
{
}
