// MUL_SCALAR_F32 on the CPU: out[j] = a[j] * scalar, one f32 product each.
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, mul_scalar_f32_body.h), else the
// element loop.
#include "dru/cpu/pass.h"

namespace {

void mul_scalar_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const float*>(task->a);
  auto* out = static_cast<float*>(task->out);
  for (size_t j = begin; j < end; ++j) out[j] = a[j] * task->scalar;
}

}  // namespace

sx_status_t sx_dru_cpu_mul_scalar_f32(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_scalar_params_t*>(params);
  sx_dru_cpu_pass_task_t task = {};
  task.out = sx_dru_cpu_view(p->out, p->out_offset);
  task.a = sx_dru_cpu_view(p->a, p->a_offset);
  task.cols = 1;
  task.scalar = p->scalar;
  task.kernel = sx_dru_cpu::pick(cpu, sx_dru_cpu_mul_scalar_f32_avx2, sx_dru_cpu_mul_scalar_f32_sse41,
                                 mul_scalar_f32_generic);
  sx_dru_cpu::run_pass(cpu, &task, p->count, p->count);
  return SX_STATUS_SUCCESS;
}
