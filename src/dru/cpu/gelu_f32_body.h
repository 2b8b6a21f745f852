// GELU_F32 over elements [begin, end), in blocks of 64: the argument
// c = (x * 1.702) * 1024 to Q10 (saturated, truncated, NaN 0) into a block
// on the stack, its table sigmoid by the recurrent cell's vector sigmoid,
// then out = x * (s / 32767). The saturated ends of the scalar definition
// are exactly the table's values at the clamp ends, which this path reads.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

void SX_SIMD_FN(gelu_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const float* a = static_cast<const float*>(task->a);
  float* out = static_cast<float*>(task->out);
  constexpr size_t kBlock = 64;
  int16_t s[kBlock];
  for (size_t first = begin; first < end; first += kBlock) {
    const size_t m = end - first < kBlock ? end - first : kBlock;
    const float* x = a + first;
    size_t j = 0;
    for (; j + simd::kLanes <= m; j += simd::kLanes) {
      const simd::F c = simd::mul(simd::mul(simd::load(x + j), simd::set(1.702f)), simd::set(1024.0f));
      simd::store_i16(s + j, simd::f32_to_i16_sat(c));
    }
    for (; j < m; ++j) s[j] = sx_dru_f32_to_i16_sat((x[j] * 1.702f) * 1024.0f);
    SX_SIMD_FN(sigmoid_q15)(m, s, s);
    float* y = out + first;
    for (j = 0; j + simd::kLanes <= m; j += simd::kLanes) {
      const simd::F sig = simd::div(simd::to_f32(simd::load_i16(s + j)), simd::set(32767.0f));
      simd::store(y + j, simd::mul(simd::load(x + j), sig));
    }
    for (; j < m; ++j) y[j] = x[j] * ((float)s[j] / 32767.0f);
  }
}
