// I32_TO_I16: out[i] = sat16((a[i] + 64) >> 7) (Q17 to Q10), one thread per
// element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe90)(SX_SCALAR(int, n, 0), SX_BUFFER(int16_t, out, 1),
                   SX_BUFFER(const int32_t, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_q17_to_q10(a[i]);
}
SX_LIBRARY_FUNCTION(taabe90)
