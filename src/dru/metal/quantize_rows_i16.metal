// QUANTIZE_ROWS_I16: per row, b = 31 / max|x|, out[j] = sat16 of
// (x[j] b) 1024 truncated, scales[row] = 1 / (b 2^17). One thread per row,
// in the reference's order. A row without a non-zero magnitude (all zeros,
// or NaN only: NaN never wins the maximum) gives outputs 0 and scale 0
// without computing b, so no NaN is ever converted.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe30)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_BUFFER(int16_t, out, 2),
                   SX_BUFFER(float, scales, 3), SX_BUFFER(const float, input, 4) SX_THREAD_POSITIONS) {
  const int64_t row = sx_thread_in_grid.x;
  if (row >= rows) return;
  SX_DEVICE const float* x = input + row * cols;
  SX_DEVICE int16_t* y = out + row * cols;
  float amax = 0.0f;
  for (int64_t j = 0; j < cols; ++j) {
    const float m = fabs(x[j]);
    if (m > amax) amax = m;
  }
  if (amax == 0.0f) {
    for (int64_t j = 0; j < cols; ++j) y[j] = 0;
    scales[row] = 0.0f;
    return;
  }
  const float b = 31.0f / amax;
  for (int64_t j = 0; j < cols; ++j) y[j] = sx_dru_f32_to_i16_sat((x[j] * b) * 1024.0f);
  scales[row] = 1.0f / (b * 131072.0f);
}
SX_LIBRARY_FUNCTION(taabe30)
