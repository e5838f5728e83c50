#pragma once

class QLineEdit;

// Every field a lock password is typed into takes what the login field
// takes: up to five characters from 0-9, a-z and A-Z.
void preparePasswordField(QLineEdit *field);
