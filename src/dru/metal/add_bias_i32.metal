// ADD_BIAS_I32: out[i][j] = a[i][j] + b[j] * 1024 (the Q7 bias in Q17), with
// 32-bit wrap-around; one thread per element, x across rows and y across
// columns.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe258)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(int32_t, out, 2),
                    SX_BUFFER(const int32_t, a, 3), SX_BUFFER(const int8_t, b, 4) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x, j = sx_thread_in_grid.y;
  if (i >= (uint)rows || j >= (uint)cols) return;
  out[i * (uint)cols + j] = sx_dru_wrap_add(a[i * (uint)cols + j], (int32_t)b[j] * 1024);
}
SX_LIBRARY_FUNCTION(taabe258)
