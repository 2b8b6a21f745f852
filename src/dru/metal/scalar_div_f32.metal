// SCALAR_DIV_F32: out[i] = scalar / a[i] (IEEE division), one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe121)(SX_SCALAR(int, n, 0), SX_SCALAR(float, scalar, 1), SX_BUFFER(float, out, 2),
                    SX_BUFFER(const float, a, 3) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = (float)scalar / a[i];
}
SX_LIBRARY_FUNCTION(taabe121)
