// ZERO on the CPU: `length` bytes set to 0 (the C library's fill, which is
// already vectorised for this processor).
// Task split: the pass split of cpu/pass.h over bytes, counted as elements
// of four bytes.
#include <string.h>

#include "dru/cpu/pass.h"

namespace {

void zero_range(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  memset(static_cast<uint8_t*>(task->out) + begin, 0, end - begin);
}

}  // namespace

sx_status_t sx_dru_cpu_zero(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_zero_params_t*>(params);
  sx_dru_cpu_pass_task_t task = {};
  task.out = sx_dru_cpu_view(p->dst, p->offset);
  task.cols = 1;
  task.kernel = zero_range;
  sx_dru_cpu::run_pass(cpu, &task, p->length, p->length / 4);
  return SX_STATUS_SUCCESS;
}
