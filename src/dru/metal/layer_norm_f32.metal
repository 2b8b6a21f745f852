// LAYER_NORM_F32: per row of n = cols values, with r = 1/n,
// mean = total r, var = (squares r - mean mean) + epsilon and
// out[j] = ((x[j] - mean) (1 / sqrt(var))) (1 + gamma[j] / 128) + beta[j] / 128.
// A grid of (SIMD width x rows) threads, one SIMD group per row (the row is
// the threadgroup's x position): each lane adds its share of the row's sum
// and sum of squares, simd_sum combines them, then the lanes write the row
// in steps of the SIMD width. The sums are grouped differently from the
// reference's left-to-right order, so results agree within the shared
// tolerance rather than bit for bit.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe264)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, cols, 1), SX_SCALAR(float, epsilon, 2),
                    SX_BUFFER(float, out, 3), SX_BUFFER(const float, input, 4), SX_BUFFER(const int8_t, gamma, 5),
                    SX_BUFFER(const int8_t, beta, 6) SX_THREAD_POSITIONS) {
  const uint lane = sx_thread_in_threadgroup.x, lanes = sx_threads_per_threadgroup.x;
  const int64_t row = sx_threadgroup_in_grid.x;
  if (row >= rows || cols <= 0) return;  // the same for the whole SIMD group
  SX_DEVICE const float* x = input + row * cols;
  SX_DEVICE float* y = out + row * cols;
  float total = 0.0f;
  float squares = 0.0f;
  for (int64_t j = lane; j < cols; j += lanes) {
    total = total + x[j];
    squares = squares + x[j] * x[j];
  }
  total = simd_sum(total);
  squares = simd_sum(squares);
  const float r = 1.0f / (float)cols;
  const float mean = total * r;
  const float var = (squares * r - mean * mean) + epsilon;
  const float inv = 1.0f / sqrt(var);
  for (int64_t j = lane; j < cols; j += lanes) {
    y[j] = ((x[j] - mean) * inv) * (1.0f + sx_dru_q7_to_f32(gamma[j])) + sx_dru_q7_to_f32(beta[j]);
  }
}
SX_LIBRARY_FUNCTION(taabe264)
