// EXP_F32: out[i] = e^a[i], the single-precision exponential, one thread per
// element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe98)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1), SX_BUFFER(const float, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = exp(a[i]);
}
SX_LIBRARY_FUNCTION(taabe98)
