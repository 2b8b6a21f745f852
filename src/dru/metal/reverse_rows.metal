// REVERSE_ROWS: out[i][cols - 1 - j] = a[i][j]; the 32-bit elements are
// copied as words. One thread per element, x across rows and y across
// columns.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe151)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(uint, out, 2),
                    SX_BUFFER(const uint, a, 3) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x, j = sx_thread_in_grid.y;
  if (i >= (uint)rows || j >= (uint)cols) return;
  out[i * (uint)cols + (uint)cols - 1u - j] = a[i * (uint)cols + j];
}
SX_LIBRARY_FUNCTION(taabe151)
