#pragma once

#include "channeldata.h"

// The coefficient files the FIR page accepted, one row per output (row r is
// output r + 1): the values of the last accepted text import in entries 0 to
// count - 1. Only that import writes them; Write and the FIR graph page read
// them. Process-wide and zero at start, GUI thread only.
namespace FirImports {

constexpr int Rows = 8;
constexpr int MaxValues = ChannelData::MaxFirCoefs;

extern double firCoefTable[Rows][MaxValues];
extern int firCoefCount[Rows];

// Every row back to zero, as at start.
void clear();

} // namespace FirImports
