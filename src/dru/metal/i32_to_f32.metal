// I32_TO_F32: out[i] = a[i] rounded to the nearest f32, one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe173)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1),
                    SX_BUFFER(const int32_t, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = (float)a[i];
}
SX_LIBRARY_FUNCTION(taabe173)
