#pragma once

#include <QApplication>

// The console's application object: after each event it leaves the vector
// units ready for the next one (see VectorUnits::clearUpperHalves).
class ConsoleApplication : public QApplication
{
    Q_OBJECT

public:
    ConsoleApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
