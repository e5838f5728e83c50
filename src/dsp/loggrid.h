#pragma once

namespace LogGrid {

// Points of the EQ curves (j = 0..600) and of the FIR response after a
// parameter change (0..4800) and after a resize (0..5000).
constexpr int EqSteps = 600;
constexpr int FirSteps = 4800;
constexpr int FirResizeSteps = 5000;

// r^j with r = 24000^(1/steps); r and the power are held in single precision,
// which puts the last point slightly off 24000 Hz (24000.56 Hz for 600 steps).
float gridFrequency(int steps, int j);

} // namespace LogGrid
