// GELU_F32 on the CPU: out = x * sigmoid(1.702 x), the table sigmoid.
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, table_f32_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

namespace {

void gelu_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const float*>(task->a);
  auto* out = static_cast<float*>(task->out);
  for (size_t j = begin; j < end; ++j) out[j] = a[j] * sx_dru_ref::sigmoid_of_q10_units((a[j] * 1.702f) * 1024.0f);
}

}  // namespace

sx_status_t sx_dru_cpu_gelu_f32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_unary(device, params, sx_dru_cpu_gelu_f32_avx2, sx_dru_cpu_gelu_f32_sse41, gelu_f32_generic);
}
