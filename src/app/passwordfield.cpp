/*
 * Installs the validator as a child of the field, which therefore deletes it.
 */
#include "passwordfield.h"

#include <QLineEdit>
#include <QRegExpValidator>

void preparePasswordField(QLineEdit *field)
{
    field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z]{5,5}$")), field));
}
