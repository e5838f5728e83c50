#pragma once

#include <QMetaType>
#include <QtGlobal>

// Channel numbers index the channel records: inputs first, then outputs.
namespace Channel {
constexpr int InputCount = 4;
constexpr int OutputCount = 8;
constexpr int Count = InputCount + OutputCount;   // rows of AllData::channelTable
constexpr int FirstOutput = InputCount;
constexpr int DeviceWide = 12;                    // signal generator and device settings
constexpr int None = 30;

constexpr bool isRecord(int ch) { return ch >= 0 && ch < Count; }
constexpr bool isInput(int ch) { return ch >= 0 && ch < InputCount; }
constexpr bool isOutput(int ch) { return ch >= FirstOutput && ch < Count; }
}

// The wire and message form of a channel: (type, index within the type).
struct TypeNumCH
{
    enum : quint8 { Input = 0, Output = 1, DeviceWide = 0xFD, NoChannel = 0xFF };

    quint8 type = 0;
    quint8 num = 0;

    constexpr TypeNumCH() = default;
    constexpr TypeNumCH(quint8 t, quint8 n) : type(t), num(n) {}

    friend constexpr bool operator==(TypeNumCH a, TypeNumCH b) { return a.type == b.type && a.num == b.num; }
    friend constexpr bool operator!=(TypeNumCH a, TypeNumCH b) { return !(a == b); }
};
Q_DECLARE_TYPEINFO(TypeNumCH, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(TypeNumCH)

// Type 0 gives num, type 1 num + 4, 0xFD gives 12, anything else 30.
// num is not checked: callers that index the records test the result first.
int typeIndexToChannel(quint8 type, quint8 num);

// 0..3 inputs, 4..11 outputs, 12 device-wide; every other number, 30 included,
// gives (0, 0), so callers test for 30 before converting.
void channelToTypeIndex(int channel, quint8 &type, quint8 &num);

inline int typeIndexToChannel(TypeNumCH ch) { return typeIndexToChannel(ch.type, ch.num); }
inline TypeNumCH channelToTypeNum(int channel)
{
    TypeNumCH ch;
    channelToTypeIndex(channel, ch.type, ch.num);
    return ch;
}
