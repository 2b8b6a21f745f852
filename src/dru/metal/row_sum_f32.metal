// ROW_SUM_F32: out[row] = ((0 + a[0]) + a[1]) + ... , in f32 from left to
// right. A grid of (SIMD width x rows) threads, one SIMD group per row (the
// row is the threadgroup's x position); its first lane adds the row in
// order, so the sums are the reference's bit for bit.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe221)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(float, out, 2),
                    SX_BUFFER(const float, a, 3) SX_THREAD_POSITIONS) {
  const int64_t row = sx_threadgroup_in_grid.x;
  if (row >= rows || sx_thread_in_threadgroup.x != 0) return;
  SX_DEVICE const float* x = a + row * cols;
  float sum = 0.0f;
  for (int64_t j = 0; j < cols; ++j) sum = sum + x[j];
  out[row] = sum;
}
SX_LIBRARY_FUNCTION(taabe221)
