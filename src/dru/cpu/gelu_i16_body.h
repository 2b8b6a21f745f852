// GELU_I16 over elements [begin, end), in blocks of 64: y = sat16((x * 1743
// + 512) >> 10) into a block on the stack, its table sigmoid s by the
// recurrent cell's vector sigmoid, then min((x s + 16384) >> 15, 32767).
// Products stay below 2^31 in magnitude, so 32-bit lanes are exact.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

void SX_SIMD_FN(gelu_i16)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const int16_t* a = static_cast<const int16_t*>(task->a);
  int16_t* out = static_cast<int16_t*>(task->out);
  constexpr size_t kBlock = 64;
  int16_t s[kBlock];
  for (size_t first = begin; first < end; first += kBlock) {
    const size_t m = end - first < kBlock ? end - first : kBlock;
    const int16_t* x = a + first;
    size_t j = 0;
    for (; j + simd::kLanes <= m; j += simd::kLanes) {
      const simd::I v = simd::add(simd::mul(simd::load_i16(x + j), simd::set(1743)), simd::set(512));
      simd::store_i16(s + j, simd::sra<10>(v));
    }
    for (; j < m; ++j) s[j] = sx_dru_sat16(sx_dru_asr32((int32_t)x[j] * 1743 + 512, 10));
    SX_SIMD_FN(sigmoid_q15)(m, s, s);
    int16_t* y = out + first;
    for (j = 0; j + simd::kLanes <= m; j += simd::kLanes) {
      const simd::I v = simd::add(simd::mul(simd::load_i16(x + j), simd::load_i16(s + j)), simd::set(16384));
      simd::store_i16(y + j, simd::min(simd::sra<15>(v), simd::set(32767)));
    }
    for (; j < m; ++j) {
      const int32_t v = sx_dru_asr32((int32_t)x[j] * s[j] + 16384, 15);
      y[j] = (int16_t)(v < 32767 ? v : 32767);
    }
  }
}
