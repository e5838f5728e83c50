#pragma once

#include <QString>

// Level bytes (dB + 80) as the value fields show and take them.
namespace DbText {

// "-60dB", "0dB", "6dB": the shortest form with up to six significant digits.
QString fromByte(int byte);

// A typed dB value to a byte in lowest..highest, halves rounded up. Only
// digits, '-' and '.' are read, so a unit (the field's own "-60dB") is
// ignored; text without a number counts as 0 dB.
int toByte(const QString &text, int lowest, int highest);

} // namespace DbText
