#pragma once

#include "alldata.h"

#include <QByteArray>

// What a command body the console sends does to the device's parameters:
// the device's side of the command set, as a pure function over a
// DeviceState. The emulator runs its model on it; the protocol core runs the
// commands still on their way over a state the device sent before taking
// them.
namespace CommandDecoder {

// Applies one command body (command byte first) to `state`. False for a body
// that sets nothing here (unknown command, too short, no such channel); such
// a body changes nothing. The connection state, the level request, the
// heartbeat and the requests change nothing and give true. A preset store
// (DA) sets the slot's name and the stored slot, a recall (F3) the recalled
// slot; the presets' parameters are the device's own memory, not a state.
bool apply(const QByteArray &body, DeviceState &state);

} // namespace CommandDecoder
