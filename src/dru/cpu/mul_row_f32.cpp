// MUL_ROW_F32 on the CPU: out[i][j] = a[i][j] * b[j], one f32 product each.
// Task split: the pass split of cpu/pass.h over rows (a single column is
// split over elements). Kernel, once per call: AVX2, else SSE4.1 (one body,
// mul_row_f32_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void mul_row_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const float*>(task->a);
  const auto* b = static_cast<const float*>(task->b);
  auto* out = static_cast<float*>(task->out);
  const size_t cols = (size_t)task->cols;
  for (size_t i = begin; i < end; ++i) {
    for (size_t j = 0; j < cols; ++j) out[i * cols + j] = a[i * cols + j] * b[j];
  }
}

}  // namespace

sx_status_t sx_dru_cpu_mul_row_f32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_broadcast(device, params, sx_dru_cpu_mul_row_f32_avx2, sx_dru_cpu_mul_row_f32_sse41, mul_row_f32_generic);
}
