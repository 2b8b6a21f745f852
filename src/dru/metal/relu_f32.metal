// RELU_F32: out[i] = the larger of a[i] and 0 (NaN gives 0), one thread per
// element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe267)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1), SX_BUFFER(const float, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = a[i] > 0.0f ? a[i] : 0.0f;
}
SX_LIBRARY_FUNCTION(taabe267)
