// ADD_BIAS_I32 on the CPU: out[i][j] = a[i][j] + b[j] * 1024 (a Q7 bias in Q17), wrapping.
// Task split: the pass split of cpu/pass.h over rows (a single column is
// split over elements). Kernel, once per call: AVX2, else SSE4.1 (one body,
// add_bias_i32_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void add_bias_i32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const int32_t*>(task->a);
  const auto* b = static_cast<const int8_t*>(task->b);
  auto* out = static_cast<int32_t*>(task->out);
  const size_t cols = (size_t)task->cols;
  for (size_t i = begin; i < end; ++i) {
    for (size_t j = 0; j < cols; ++j) out[i * cols + j] = sx_dru_wrap_add(a[i * cols + j], (int32_t)b[j] * 1024);
  }
}

}  // namespace

sx_status_t sx_dru_cpu_add_bias_i32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_broadcast(device, params, sx_dru_cpu_add_bias_i32_avx2, sx_dru_cpu_add_bias_i32_sse41, add_bias_i32_generic);
}
