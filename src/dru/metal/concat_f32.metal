// CONCAT_F32: out row i = row i of a, then row i of b; the 32-bit elements
// are copied as they are (as words, so no float conversion touches them).
// One thread per element pair, x across rows and y across columns.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe145)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(uint, out, 2),
                    SX_BUFFER(const uint, a, 3), SX_BUFFER(const uint, b, 4) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x, j = sx_thread_in_grid.y;
  if (i >= (uint)rows || j >= (uint)cols) return;
  out[i * 2u * (uint)cols + j] = a[i * (uint)cols + j];
  out[i * 2u * (uint)cols + (uint)cols + j] = b[i * (uint)cols + j];
}
SX_LIBRARY_FUNCTION(taabe145)
