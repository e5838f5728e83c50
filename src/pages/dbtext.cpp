/*
 * Converts level bytes to decibel text and back, with byte 80 as 0 dB.
 */
#include "dbtext.h"

#include "alldata.h"

namespace {
constexpr int kZeroDb = 80;
}

namespace DbText {

QString fromByte(int byte)
{
    return QString::number(double(byte - kZeroDb), 'g', 6) + QLatin1String("dB");
}

int toByte(const QString &text, int lowest, int highest)
{
    const double db = AllData::numericText(text).toDouble();
    if (db <= lowest - kZeroDb)
        return lowest;
    if (db >= highest - kZeroDb)
        return highest;
    // -2.5 dB gives -2.5 + 80 + 0.5 = 78.
    return int(db + kZeroDb + 0.5);
}

} // namespace DbText
