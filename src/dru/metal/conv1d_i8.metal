// CONV1D_I8: out[i][o] = sum over taps t and input channels c of
// w[o][t][c] * input[i + t][c], 32-bit sums that wrap around; the output
// is overwritten. The weights of an output channel are tap-major, so the
// taps * in_channels products of output (i, o) pair weight v with input
// element i * in_channels + v.
//
// Threadgroups of (SIMD width, h, 1), one SIMD group per output: thread row
// y of threadgroup (x, o) computes output row x h + y of output channel o,
// h being the threadgroup's height. The lanes stride over the products and
// simd_sum adds their parts (integer sums: any order gives the reference's
// result).
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe229)(SX_SCALAR(int, rows, 0), SX_SCALAR(int, out_channels, 1), SX_SCALAR(int, in_channels, 2),
                    SX_SCALAR(int, taps, 3), SX_BUFFER(int32_t, out, 4), SX_BUFFER(const int8_t, weights, 5),
                    SX_BUFFER(const int16_t, input, 6) SX_THREAD_POSITIONS) {
  const uint3 local = sx_thread_in_threadgroup, size = sx_threads_per_threadgroup;
  const int64_t i = (int64_t)sx_threadgroup_in_grid.x * size.y + local.y;
  const int64_t o = sx_threadgroup_in_grid.y;
  if (i >= rows || o >= out_channels) return;  // the same for the whole SIMD group
  const int64_t products = (int64_t)taps * in_channels;
  SX_DEVICE const int8_t* w = weights + o * products;
  SX_DEVICE const int16_t* x = input + i * in_channels;
  uint32_t acc = 0;
  for (int64_t v = local.x; v < products; v += size.x) acc += (uint32_t)((int32_t)w[v] * (int32_t)x[v]);
  acc = simd_sum(acc);
  if (local.x == 0) out[i * out_channels + o] = (int32_t)acc;
}
SX_LIBRARY_FUNCTION(taabe229)
