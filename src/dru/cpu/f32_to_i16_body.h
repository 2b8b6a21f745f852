// F32_TO_I16 over elements [begin, end): Q10 of a[j], saturated and
// truncated, NaN giving 0.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

void SX_SIMD_FN(f32_to_i16)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const float* a = static_cast<const float*>(task->a);
  int16_t* out = static_cast<int16_t*>(task->out);
  size_t j = begin;
  for (; j + simd::kLanes <= end; j += simd::kLanes) {
    simd::store_i16(out + j, simd::f32_to_i16_sat(simd::mul(simd::load(a + j), simd::set(1024.0f))));
  }
  for (; j < end; ++j) out[j] = sx_dru_f32_to_q10(a[j]);
}
