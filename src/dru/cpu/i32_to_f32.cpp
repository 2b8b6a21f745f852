// I32_TO_F32 on the CPU: out[j] = a[j] as the nearest f32.
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, i32_to_f32_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void i32_to_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const int32_t*>(task->a);
  auto* out = static_cast<float*>(task->out);
  for (size_t j = begin; j < end; ++j) out[j] = (float)a[j];
}

}  // namespace

sx_status_t sx_dru_cpu_i32_to_f32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_unary(device, params, sx_dru_cpu_i32_to_f32_avx2, sx_dru_cpu_i32_to_f32_sse41, i32_to_f32_generic);
}
