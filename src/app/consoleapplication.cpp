/*
 * Hands each event to QApplication, then clears the vector units' upper halves before returning
 * the result.
 */
#include "consoleapplication.h"

#include "vectorunits.h"

ConsoleApplication::ConsoleApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ConsoleApplication::notify(QObject *receiver, QEvent *event)
{
    const bool handled = QApplication::notify(receiver, event);
    VectorUnits::clearUpperHalves();
    return handled;
}
