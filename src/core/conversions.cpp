/*
 * Converts between what the user types or reads, the values the records store and the big-endian
 * words of the device's messages. Text and number helpers bring odd input into range instead of
 * reporting it. The word helpers carry 32-bit patterns, so FIR floats cross bit for bit.
 */
#include "alldata.h"
#include "codecbytes.h"

#include <algorithm>
#include <cstring>

// Filters characters without parsing: "12.5 Hz" gives "12.5", but "1e3" gives "13".
QString AllData::numericText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            out.append(c);
    }
    return out;
}

int AllData::qToIndex(float q)
{
    if (double(q) <= 0.3)
        return 3;
    // Tenths of Q, held to 3..150. For 0.7f the float product rounds to 7; a double product would
    // truncate to 6.
    if (q >= 15.0f)
        return 150;
    // The stored byte follows from the single-precision product, truncated.
    const float tenfold = q * 10.0f;
    return int(tenfold);
}

int AllData::typedFrequency(const QString &text)
{
    bool ok = false;
    // Empty, malformed ("1-2"), zero or negative text ends at 20.
    const double typed = numericText(text).toDouble(&ok);
    if (!ok || !(typed > 0))
        return clampFrequency(0);
    // Held first, so no text can overflow the rounding.
    return clampFrequency(qRound(std::min(typed, 20000.0)));
}

int AllData::clampFrequency(int hz)
{
    if (hz > 20000)
        return 20000;
    if (hz < 20)
        return 20;
    return hz;
}

QString AllData::ratioText(unsigned int r)
{
    // Also keeps the unsigned 100 - r from reaching zero or wrapping. 75 gives "4.00 : 1".
    if (r >= 100)
        return QStringLiteral("INF : 1");
    const float ratio = 100.0f / float(100 - r);
    return QString::number(double(ratio), 'f', 2) + QStringLiteral(" : 1");
}

void AllData::appendInt32BE(const int *values, QByteArray *out, int count)
{
    if (!values || !out || count <= 0)
        return;
    out->reserve(out->size() + 4 * count);
    for (int i = 0; i < count; ++i) {
        const quint32 v = quint32(values[i]);
        out->append(char(v >> 24));
        out->append(char(v >> 16));
        out->append(char(v >> 8));
        out->append(char(v));
    }
}

// On false, out is untouched, so the caller has no half-written body.
bool Codec::putFirUpload(QByteArray &out, const ChannelData &d)
{
    if (!firCoefsHeld(d))
        return false;
    const int n = qMin(int(d.firCoefCount), int(ChannelData::MaxFirCoefs));
    putWord(out, n);
    out.reserve(out.size() + 4 * n);
    for (int i = 0; i < n; ++i) {
        int bits;
        // Copies the bits, not the value: 1.0f goes out as 3F 80 00 00.
        std::memcpy(&bits, &d.firCoefs[i], sizeof bits);
        AllData::appendInt32BE(&bits, &out, 1);
    }
    return true;
}

int AllData::readInt32BE(const QByteArray &in, int *values, int count)
{
    if (!values || count <= 0)
        return 0;
    // Ten bytes hold two whole words; the rest is ignored and later entries of values stay as they
    // were.
    const int whole = qMin(count, in.size() / 4);
    const auto *b = reinterpret_cast<const uchar *>(in.constData());
    for (int i = 0; i < whole; ++i) {
        const quint32 v = (quint32(b[4 * i]) << 24) | (quint32(b[4 * i + 1]) << 16)
                        | (quint32(b[4 * i + 2]) << 8) | quint32(b[4 * i + 3]);
        values[i] = int(v);
    }
    return whole;
}
