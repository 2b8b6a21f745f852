// I8_TO_F32: out[i] = a[i] / 128 (Q7 to real), one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe184)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1), SX_BUFFER(const int8_t, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_q7_to_f32(a[i]);
}
SX_LIBRARY_FUNCTION(taabe184)
