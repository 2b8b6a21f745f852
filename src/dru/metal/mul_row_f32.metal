// MUL_ROW_F32: out[i][j] = a[i][j] * b[j]; one thread per element, x across
// rows and y across columns.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe108)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(float, out, 2),
                    SX_BUFFER(const float, a, 3), SX_BUFFER(const float, b, 4) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x, j = sx_thread_in_grid.y;
  if (i >= (uint)rows || j >= (uint)cols) return;
  out[i * (uint)cols + j] = a[i * (uint)cols + j] * b[j];
}
SX_LIBRARY_FUNCTION(taabe108)
