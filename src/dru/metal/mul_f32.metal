// MUL_F32: out[i] = a[i] * b[i], one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe241)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1), SX_BUFFER(const float, a, 2),
                    SX_BUFFER(const float, b, 3) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = a[i] * b[i];
}
SX_LIBRARY_FUNCTION(taabe241)
