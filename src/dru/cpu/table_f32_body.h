// The table activations of f32 values (SIGMOID_F32, TANH_F32, GELU_F32)
// over elements [begin, end), in blocks of 64: the argument c (x * 1024, or
// (x * 1.702) * 1024 for GELU) to Q10 (saturated, truncated, NaN 0) into a
// block on the stack (doubled with saturation for tanh), the table sigmoid s
// of the block by the recurrent cell's vector sigmoid, then s / 32767
// (tanh: (2 s - 32768) / 32767; GELU: x * (s / 32767)). The saturated ends
// of the scalar definitions are exactly the table's values at the clamp
// ends, which this path reads.
#ifndef SX_DRU_CPU_TABLE_F32_BODY_H
#define SX_DRU_CPU_TABLE_F32_BODY_H

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

enum class Table { kSigmoid, kTanh, kGelu };

template <Table kind>
void table_f32(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const float* a = static_cast<const float*>(task->a);
  float* out = static_cast<float*>(task->out);
  constexpr size_t kBlock = 64;
  constexpr bool tanh = kind == Table::kTanh, gelu = kind == Table::kGelu;
  int16_t s[kBlock];
  for (size_t first = begin; first < end; first += kBlock) {
    const size_t m = end - first < kBlock ? end - first : kBlock;
    const float* x = a + first;
    size_t j = 0;
    for (; j + simd::kLanes <= m; j += simd::kLanes) {
      simd::F v = simd::load(x + j);
      if (gelu) v = simd::mul(v, simd::set(1.702f));
      simd::I q = simd::f32_to_i16_sat(simd::mul(v, simd::set(1024.0f)));
      if (tanh) q = simd::add(q, q);  // saturated by the store
      simd::store_i16(s + j, q);
    }
    for (; j < m; ++j) {
      const int16_t q = sx_dru_f32_to_i16_sat((gelu ? x[j] * 1.702f : x[j]) * 1024.0f);
      s[j] = tanh ? sx_dru_sat16(2 * (int32_t)q) : q;
    }
    SX_SIMD_FN(sigmoid_q15)(m, s, s);
    float* y = out + first;
    for (j = 0; j + simd::kLanes <= m; j += simd::kLanes) {
      simd::I v = simd::load_i16(s + j);
      if (tanh) v = simd::add(simd::add(v, v), simd::set(-32768));
      const simd::F r = simd::div(simd::to_f32(v), simd::set(32767.0f));
      simd::store(y + j, gelu ? simd::mul(simd::load(x + j), r) : r);
    }
    for (; j < m; ++j) {
      const float r = (float)(tanh ? 2 * (int32_t)s[j] - 32768 : (int32_t)s[j]) / 32767.0f;
      y[j] = gelu ? x[j] * r : r;
    }
  }
}

}  // namespace

#endif  // SX_DRU_CPU_TABLE_F32_BODY_H
