#pragma once

// Byte helpers shared by the command encoder, the module-record writer and
// the record decoder, and by the device emulator, which reads the console's
// command bodies.

#include "channeldata.h"
#include "channeladdress.h"
#include "filtertypes.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <array>

// Traces of frames, records and state images ("console.codec"): off by
// default, on with QT_LOGGING_RULES="console.codec.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCodec)

namespace Codec {

// F0 F1 F2, the start of every module record.
inline QByteArray recordMarker() { return QByteArray::fromRawData("\xF0\xF1\xF2", 3); }

inline void putByte(QByteArray &out, int v) { out.append(char(quint8(v))); }

// 16-bit values travel high byte first.
inline void putWord(QByteArray &out, int v)
{
    out.append(char(quint8(v >> 8)));
    out.append(char(quint8(v)));
}

// A 32-bit frequency as two bytes: value / 256 (toward zero) and value % 256,
// each taken modulo 256; for 0..65535 this is the 16-bit value high first.
inline void putFreq(QByteArray &out, qint32 v)
{
    out.append(char(quint8(v / 256)));
    out.append(char(quint8(v % 256)));
}

// Five band bytes: gain word, Q, frequency.
inline void putBand(QByteArray &out, const EqBlock &block, int band)
{
    putWord(out, block.gain[band]);
    putByte(out, block.q[band]);
    putFreq(out, block.freq[band]);
}

// The nine FIR parameter bytes of D4 records and FIR file headers.
inline void putFirParams(QByteArray &out, const FirParam &f)
{
    putByte(out, f.type);
    putWord(out, f.order);
    putByte(out, f.window);
    putFreq(out, f.freq1);
    putFreq(out, f.freq2);
    putByte(out, f.attenuation);
}

// Whether firCoefs hold the coefficients firCoefCount speaks of. Not while
// the count is one the device reported without coefficients: the array then
// holds an earlier set, which must not be saved or uploaded as the device's.
inline bool firCoefsHeld(const ChannelData &d)
{
    return !d.firCoefsStale
        || (d.firCoefCount >= ChannelData::MinSetFirCoefs && d.firCoefCount <= ChannelData::MaxSetFirCoefs);
}

// An external filter whose coefficients the console does not know: the
// device runs a set of its own, which the console has to ask for.
inline bool firCoefsUnknown(const ChannelData &d)
{
    return d.fir.type == FirExternal && !firCoefsHeld(d);
}

// A page or a project wrote this record: an external filter's set is the
// console's own, its upload still to go, unless the console does not know
// it. Other filters upload nothing.
inline void markFirCoefsOwn(ChannelData &d)
{
    const bool own = d.fir.type == FirExternal && firCoefsHeld(d);
    d.firCoefsWritten = own;
    d.firUploadPending = own;
}

// An external filter's coefficient upload: the count word, then each
// coefficient's float bits as 32 bits, high byte first. The count is held to
// the array, whatever was stored. Refused (false, nothing appended) while the
// coefficients held are not the ones the count speaks of: the device keeps
// its own.
bool putFirUpload(QByteArray &out, const ChannelData &d);

// Compressor parameters 1..7 and gate parameters 1..5, in sub-command order:
// the fields, for whoever writes them, and their values.
inline constexpr quint8 ChannelData::*compFields[7] = {
    &ChannelData::compSwitch, &ChannelData::compLevel, &ChannelData::compRatio, &ChannelData::compAttack,
    &ChannelData::compRelease, &ChannelData::compThreshold, &ChannelData::compMode,
};
inline constexpr quint8 ChannelData::*gateFields[5] = {
    &ChannelData::gateSwitch, &ChannelData::gateLevel, &ChannelData::gateAttack, &ChannelData::gateHold,
    &ChannelData::gateRelease,
};
template <size_t N>
inline std::array<quint8, N> fieldValues(const ChannelData &d, quint8 ChannelData::*const (&fields)[N])
{
    std::array<quint8, N> values;
    for (size_t k = 0; k < N; ++k)
        values[k] = d.*fields[k];
    return values;
}
inline std::array<quint8, 7> compParams(const ChannelData &d) { return fieldValues(d, compFields); }
inline std::array<quint8, 5> gateParams(const ChannelData &d) { return fieldValues(d, gateFields); }

// The row a (type, index) pair names, or -1. Unlike typeIndexToChannel the
// index is held to its side (inputs 0..3, outputs 0..7), so data from the
// device or a file never reaches a row of the other side or past the table.
inline int recordRow(int type, int index)
{
    if (index < 0)
        return -1;
    if (type == TypeNumCH::Input && index < Channel::InputCount)
        return index;
    if (type == TypeNumCH::Output && index < Channel::OutputCount)
        return Channel::FirstOutput + index;
    return -1;
}

// Bands of a block a writer may walk: its count, held to the arrays' room.
inline int bandsInUse(const EqBlock &block, int room = EqBlock::MaxBands)
{
    return qBound(0, int(block.count), room);
}

// Reads bytes front to back and never past the end.
class Reader
{
public:
    Reader(const char *data, int size)
        : m_begin(reinterpret_cast<const uchar *>(data)), m_p(m_begin), m_end(m_begin + qMax(size, 0)) {}
    explicit Reader(const QByteArray &data) : Reader(data.constData(), data.size()) {}

    int left() const { return int(m_end - m_p); }
    bool has(int n) const { return n >= 0 && left() >= n; }
    int consumed() const { return int(m_p - m_begin); }
    // Callers test has() first; past the end both read 0.
    quint8 byte() { return m_p < m_end ? *m_p++ : 0; }
    quint16 word()
    {
        const quint16 hi = byte();
        return quint16((hi << 8) | byte());
    }
    void skip(int n) { m_p += qBound(0, n, left()); }
    const uchar *data() const { return m_p; }

private:
    const uchar *m_begin;
    const uchar *m_p;
    const uchar *m_end;
};

} // namespace Codec
