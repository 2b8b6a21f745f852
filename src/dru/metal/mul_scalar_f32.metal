// MUL_SCALAR_F32: out[i] = a[i] * scalar, one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe128)(SX_SCALAR(int, n, 0), SX_SCALAR(float, scalar, 1), SX_BUFFER(float, out, 2),
                    SX_BUFFER(const float, a, 3) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = a[i] * (float)scalar;
}
SX_LIBRARY_FUNCTION(taabe128)
