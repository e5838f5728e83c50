#pragma once

#include "alldata.h"

#include <QByteArray>
#include <QHash>

// The processor's side of the command set: what it does with each command
// body the console sends, what it answers to requests, and the messages it
// starts itself. Pure functions over a DeviceState; no I/O, no threads.
namespace DeviceCommands {

// What the device keeps: its live parameters and the parameters stored in
// each preset slot (names live in `live.presetNames`).
struct Memory
{
    DeviceState live;
    QHash<int, DeviceState> presets;
};

// Applies one command body (command byte first) to the memory. False for a
// body the device does not take (unknown command, too short, no such
// channel); such a body changes nothing. Requests (FF) and the heartbeat
// change nothing and give true.
bool apply(const QByteArray &body, Memory &memory);

// The answer body to a request (FF F7, FF F2 00, FF D4 t i); empty when the
// body asks for nothing the device sends.
QByteArray answer(const QByteArray &body, const DeviceState &live, char variant);

// F7 D4 and the variant letter ('H' or 'F').
QByteArray identity(char variant);
// F2 00, then every record the console loads: the module records, link
// groups 0..11, the 32 preset names, the device id, the recalled preset and,
// last, the external FIR coefficients.
QByteArray fullState(const DeviceState &live);
// F2 D4 t i, the coefficient count (16 bits) and the coefficients as 32-bit
// words, high byte first; empty when (t, i) names no output.
QByteArray firCoefficients(const DeviceState &live, quint8 type, quint8 index);
// F1 00 and the status code (7E: restart the connect watchdog, 7F: fetch the state).
QByteArray status(quint8 code);
// The message the device starts by itself once it has taken this command:
// F1 00 7F after a preset recall (its live state changed, the console
// fetches it again); empty for every other command.
QByteArray afterCommand(const QByteArray &body);
// F2 04 and the EQ records of one channel row: PEQ with crossovers, and for
// an input also its GEQ and DEQ; empty for a row outside 0..11.
QByteArray eqRecords(const DeviceState &live, int row);
// F2 FB and the given records.
QByteArray deviceRecords(const QByteArray &records);
// F2 F5, twelve level bytes and the twenty live DEQ gain words of tick
// `tick`; the values are written into `live` as well. Muted channels read 0.
QByteArray levelReport(DeviceState &live, quint32 tick);

// Defaults with a few values of every kind changed, so that a full-state
// load is visible on every page.
DeviceState startState();

} // namespace DeviceCommands
