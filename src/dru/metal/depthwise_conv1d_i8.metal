// DEPTHWISE_CONV1D_I8: out[i][c] += sum over t of w[t][c] * input[i + t][c],
// 32-bit sums that wrap around. The output is read, added to and written,
// as the reference does.
//
// Threadgroups of (SIMD width, h, 1): thread row y of threadgroup x handles
// output row x h + y, h being the threadgroup's height, its lanes across
// the channels in steps of the threadgroup's width.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe237)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, channels, 1), SX_SCALAR(int, taps, 2),
                    SX_BUFFER(int32_t, out, 3), SX_BUFFER(const int8_t, weights, 4),
                    SX_BUFFER(const int16_t, input, 5) SX_THREAD_POSITIONS) {
  const uint3 local = sx_thread_in_threadgroup, size = sx_threads_per_threadgroup;
  const int64_t i = (int64_t)sx_threadgroup_in_grid.x * size.y + local.y;
  if (i >= rows) return;
  for (int64_t c = local.x; c < channels; c += size.x) {
    uint32_t acc = (uint32_t)out[i * channels + c];
    for (int64_t t = 0; t < taps; ++t) {
      acc += (uint32_t)((int32_t)weights[t * channels + c] * (int32_t)input[(i + t) * channels + c]);
    }
    out[i * channels + c] = (int32_t)acc;
  }
}
SX_LIBRARY_FUNCTION(taabe237)
