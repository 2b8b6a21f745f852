// ADD_I16: out[i] = sat16(a[i] + b[i]), the sum in 32 bits; one thread per element.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe68)(SX_SCALAR(int, n, 0), SX_BUFFER(int16_t, out, 1), SX_BUFFER(const int16_t, a, 2),
                   SX_BUFFER(const int16_t, b, 3) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_sat16((int32_t)a[i] + (int32_t)b[i]);
}
SX_LIBRARY_FUNCTION(taabe68)
