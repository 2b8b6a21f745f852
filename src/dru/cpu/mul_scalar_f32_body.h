// MUL_SCALAR_F32 over elements [begin, end): out[j] = a[j] * scalar.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(mul_scalar_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const float* a = static_cast<const float*>(task->a);
  float* out = static_cast<float*>(task->out);
  const float k = task->scalar;
  size_t j = begin;
  // With 8 lanes and the range [3, 21), vectors cover 3 to 18 and the scalar loop takes 19 and 20,
  // so no write passes end.
  for (; j + simd::kLanes <= end; j += simd::kLanes) simd::store(out + j, simd::mul(simd::load(a + j), simd::set(k)));
  for (; j < end; ++j) out[j] = a[j] * k;
}
