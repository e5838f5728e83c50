#pragma once

#include "channeladdress.h"

#include <QtGlobal>

struct DeviceState;

// The parts of a state that a run of device records wrote, each as much as
// one record sets for one channel or device-wide value. A message that
// carries part of the records changes only these: the rest may hold a
// page's edit newer than anything the message knows of.
struct CarriedParts
{
    // What a record sets whole in a channel row.
    enum RowValue : quint32 {
        Gain = 1u << 0,
        Mute = 1u << 1,
        Phase = 1u << 2,
        Param09 = 1u << 3,
        DelayBypass = 1u << 4,
        Delay = 1u << 5,
        PeqFilters = 1u << 6,   // the PEQ switch and the high- and low-pass filters
        GeqSwitch = 1u << 7,
        Comp = 1u << 8,
        Gate = 1u << 9,
        FirParams = 1u << 10,
        FirCoefs = 1u << 11,
        LinkByte = 1u << 12,
    };
    struct Row
    {
        quint32 values = 0;
        quint8 routes = 0;      // bit k: the routing to output k
        // Bands 0 .. n - 1 of each block.
        quint8 peqBands = 0;
        quint8 geqBands = 0;
        quint8 deqBands = 0;
    };
    enum DeviceValue : quint32 {
        GenLevel = 1u << 0,
        GenMute = 1u << 1,
        GenSettings = 1u << 2,  // type, frequency and sweep time
        DeviceId = 1u << 3,
        RecallPreset = 1u << 4,
    };

    Row rows[Channel::Count];
    quint32 device = 0;
    quint8 genOutputs = 0;      // bit k: the generator's routing to output k
    quint32 presetNames = 0;    // bit k: slot k
    quint32 linkGroups = 0;     // bit k: group k

    // Copies the parts named here from `from` into `to`; the rest of `to` stays.
    void copy(const DeviceState &from, DeviceState &to) const;
};
