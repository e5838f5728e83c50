#pragma once

namespace VectorUnits {

// Marks the upper halves of the AVX registers clean. Qt's solid fills leave
// them dirty, and until something clears them every SSE instruction that
// follows on Intel processors waits on them: the curve math and the
// painting after a repaint ran at less than half speed. Does nothing where
// the processor or the OS has no AVX.
void clearUpperHalves();

} // namespace VectorUnits
