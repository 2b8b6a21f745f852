// TRANSPOSE_I8: out[b][j][k] = input[b][k][j] for every rows x cols matrix
// b. The grid is (w * batch, rows): one SIMD group of w lanes per matrix
// and row k, the lanes across the columns in steps of w (the SIMD width of
// the dispatch).
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe62)(SX_SCALAR(int, batch, 0), SX_SCALAR(int, rows, 1), SX_SCALAR(int, cols, 2),
                   SX_BUFFER(int8_t, out, 3), SX_BUFFER(const int8_t, input, 4) SX_THREAD_POSITIONS) {
  const uint width = sx_simd_width;
  const uint b = sx_thread_in_grid.x / width, k = sx_thread_in_grid.y;
  if (b >= (uint)batch || k >= (uint)rows) return;
  const uint matrix = b * (uint)rows * (uint)cols;
  for (uint j = sx_thread_in_grid.x % width; j < (uint)cols; j += width) {
    out[matrix + j * (uint)rows + k] = input[matrix + k * (uint)cols + j];
  }
}
SX_LIBRARY_FUNCTION(taabe62)
