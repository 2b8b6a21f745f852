// I32_TO_F32 over elements [begin, end): out[j] = (float)a[j], a whole
// vector at a time, the rest one by one.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(i32_to_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const int32_t* a = static_cast<const int32_t*>(task->a);
  float* out = static_cast<float*>(task->out);
  size_t j = begin;
  for (; j + simd::kLanes <= end; j += simd::kLanes) simd::store(out + j, simd::to_f32(simd::load(a + j)));
  for (; j < end; ++j) out[j] = (float)a[j];
}
