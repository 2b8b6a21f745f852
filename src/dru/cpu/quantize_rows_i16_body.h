// QUANTIZE_ROWS_I16's two halves over a run of n values: the largest
// magnitude (vector maxima keep the running value where an input is NaN, as
// the reference's comparison does; the order of a maximum does not matter),
// and the quantisation sat16((x * b) * 1024) truncated, NaN giving 0.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

#include <math.h>

float SX_SIMD_FN(max_abs_f32)(const float* x, size_t n) {
  simd::F m0 = simd::set(0.0f), m1 = m0;
  size_t j = 0;
  for (; j + 2 * simd::kLanes <= n; j += 2 * simd::kLanes) {
    m0 = simd::max(simd::abs(simd::load(x + j)), m0);
    m1 = simd::max(simd::abs(simd::load(x + j + simd::kLanes)), m1);
  }
  float amax = simd::max_lane(simd::max(m0, m1));
  for (; j < n; ++j) {
    const float m = fabsf(x[j]);
    if (m > amax) amax = m;
  }
  return amax;
}

void SX_SIMD_FN(quantize_i16)(int16_t* out, const float* x, size_t n, float b) {
  size_t j = 0;
  for (; j + simd::kLanes <= n; j += simd::kLanes) {
    const simd::F v = simd::mul(simd::mul(simd::load(x + j), simd::set(b)), simd::set(1024.0f));
    simd::store_i16(out + j, simd::f32_to_i16_sat(v));
  }
  for (; j < n; ++j) out[j] = sx_dru_f32_to_i16_sat((x[j] * b) * 1024.0f);
}
