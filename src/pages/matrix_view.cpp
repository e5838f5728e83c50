#include "matrix_view.h"


quint8 routeLineDrawn[32] = {};

Matrix_View::Matrix_View(QWidget *parent)
    : QWidget(parent)
{
}

void Matrix_View::refreshView()
{
}
