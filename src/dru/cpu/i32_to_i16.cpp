// I32_TO_I16 on the CPU: Q17 to Q10, out[j] = sat16((a[j] + 64) >> 7).
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, i32_to_i16_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void i32_to_i16_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const int32_t*>(task->a);
  auto* out = static_cast<int16_t*>(task->out);
  for (size_t j = begin; j < end; ++j) out[j] = sx_dru_q17_to_q10(a[j]);
}

}  // namespace

sx_status_t sx_dru_cpu_i32_to_i16(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_unary(device, params, sx_dru_cpu_i32_to_i16_avx2, sx_dru_cpu_i32_to_i16_sse41, i32_to_i16_generic);
}
