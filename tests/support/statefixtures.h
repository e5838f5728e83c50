#pragma once

#include "alldata.h"

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// Device states for tests: random contents, the part a state image carries,
// and a readable first difference.

float fromBits(quint32 bits);
quint32 bitsOf(float f);
QByteArray littleEndian(float f);

// Random values in every carried field, within what its bytes can hold.
// externals: bit k makes output k + 1 an external filter (-1 random); coefs:
// the count of each (-1 random).
void randomState(DeviceState &s, QRandomGenerator &rng, int externals, int coefs);

// The fields a state image carries, every other byte zero, so two states can
// be compared bytewise.
DeviceState carried(const DeviceState &s);

// Empty when the channel rows and generator values are equal, else where
// they first differ.
QString firstDifference(const DeviceState &a, const DeviceState &b);
