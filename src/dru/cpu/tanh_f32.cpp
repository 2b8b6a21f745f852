// TANH_F32 on the CPU: the table tanh of an f32 value, 2 sigmoid(2 x) - 1 in
// Q15 steps.
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, table_f32_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void tanh_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const float*>(task->a);
  auto* out = static_cast<float*>(task->out);
  for (size_t j = begin; j < end; ++j) out[j] = (float)sx_dru_tanh_q15(sx_dru_f32_to_q10(a[j])) / 32767.0f;
}

}  // namespace

sx_status_t sx_dru_cpu_tanh_f32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_unary(device, params, sx_dru_cpu_tanh_f32_avx2, sx_dru_cpu_tanh_f32_sse41, tanh_f32_generic);
}
