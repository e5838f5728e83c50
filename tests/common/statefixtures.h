#pragma once

#include "alldata.h"
#include "carriedstate.h"

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// Random device states for tests; carriedstate.h compares them.

float fromBits(quint32 bits);
quint32 bitsOf(float f);
QByteArray littleEndian(float f);

// Random values in every carried field, within what its bytes can hold.
// externals: bit k makes output k + 1 an external filter (-1 random); coefs:
// the count of each (-1 random).
void randomState(DeviceState &s, QRandomGenerator &rng, int externals, int coefs);
