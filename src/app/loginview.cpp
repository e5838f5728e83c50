#include "loginview.h"

LoginView::LoginView(QWidget *parent)
    : QWidget(parent)
{
}

void LoginView::loadPassword()
{
}
