// NORMALIZE_I16: out[r][f] = sat16(((input[r][f] - shift[f]) * scale[f]) >> 10),
// difference and product in 32 bits. One thread per element, x across
// features and y across rows; shift and scale are bound from their
// buffers' start.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe164)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, features, 1), SX_BUFFER(int16_t, out, 2),
                    SX_BUFFER(const int16_t, input, 3), SX_BUFFER(const int16_t, shift, 4),
                    SX_BUFFER(const int16_t, scale, 5) SX_THREAD_POSITIONS) {
  const uint f = sx_thread_in_grid.x, r = sx_thread_in_grid.y;
  if (f >= (uint)features || r >= (uint)rows) return;
  const uint at = r * (uint)features + f;
  out[at] = sx_dru_sat16(sx_dru_asr32(sx_dru_wrap_mul((int32_t)input[at] - (int32_t)shift[f], (int32_t)scale[f]), 10));
}
SX_LIBRARY_FUNCTION(taabe164)
