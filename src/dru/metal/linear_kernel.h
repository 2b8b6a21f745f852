/* The kernel body of the two linear layers (LINEAR_I16 and LINEAR_ADD_I16,
 * src/dru/metal/linear_i16.metal and linear_add_i16.metal), which differ
 * only in `add`:
 *   acc = bias[o] * 1024 + sum over c of w[o][c] * input[r][c] (wrapping),
 *   layer = (acc + 64) >> 7 with the rounding term wrapping too,
 *   out[r][o] = sat16(layer), or sat16(out[r][o] + layer) when adding.
 * Threadgroups of (SIMD width, h, 1), one SIMD group per output feature:
 * thread row y of threadgroup (x, r) handles feature x h + y of input row
 * r, h being the threadgroup's height. The lanes stride over the input
 * features and simd_sum adds their parts (integer sums: any order gives
 * the reference's result). */
#ifndef SX_DRU_METAL_LINEAR_KERNEL_H
#define SX_DRU_METAL_LINEAR_KERNEL_H

#include "dru/metal/kernel_prelude.h"

static inline void sx_metal_linear(bool add, int out_features, int in_features, SX_DEVICE int16_t* out,
                                   SX_DEVICE const int16_t* input, SX_DEVICE const int8_t* weights,
                                   SX_DEVICE const int8_t* bias, uint3 group, uint3 local, uint3 size) {
  const int64_t o = (int64_t)group.x * size.y + local.y;
  const int64_t row = group.y;
  if (o >= out_features) return;  // the same for the whole SIMD group
  SX_DEVICE const int8_t* w = weights + o * in_features;
  SX_DEVICE const int16_t* x = input + row * in_features;
  uint32_t sum = 0;
  for (int64_t c = local.x; c < in_features; c += size.x) sum += (uint32_t)((int32_t)w[c] * (int32_t)x[c]);
  sum = simd_sum(sum);
  if (local.x != 0) return;
  const int32_t layer = sx_dru_linear_q17_round((int32_t)(sum + (uint32_t)((int32_t)bias[o] * 1024)));
  SX_DEVICE int16_t* y = out + row * out_features + o;
  *y = add ? sx_dru_sat16((int32_t)*y + layer) : sx_dru_sat16(layer);
}

/* The arguments of both kernels. */
#define SX_METAL_LINEAR_ARGUMENTS                                                                     \
  SX_SCALAR(int, out_features, 0), SX_SCALAR(int, in_features, 1), SX_BUFFER(int16_t, out, 2),         \
      SX_BUFFER(const int16_t, input, 3), SX_BUFFER(const int8_t, weights, 4),                         \
      SX_BUFFER(const int8_t, bias, 5) SX_THREAD_POSITIONS

#endif /* SX_DRU_METAL_LINEAR_KERNEL_H */
