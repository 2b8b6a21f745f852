// F32_TO_I16: out[i] = a[i] * 1024 saturated and truncated (real to Q10), one
// thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe97)(SX_SCALAR(int, n, 0), SX_BUFFER(int16_t, out, 1), SX_BUFFER(const float, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_f32_to_q10(a[i]);
}
SX_LIBRARY_FUNCTION(taabe97)
