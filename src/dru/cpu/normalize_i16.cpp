// NORMALIZE_I16 on the CPU: out[r][f] = sat16(((x[r][f] - shift[f]) *
// scale[f]) >> 10), the difference and product in 32 bits, as the reference
// (the vector kernels sign-extend before subtracting, so a difference beyond
// 16 bits is never wrapped).
// Task split: rows in contiguous ranges, T = min(max(1, rows / 1024),
// threads^2). Kernel, once per call: AVX2 when features % 16 == 0, else
// SSE4.1 when features % 8 == 0, else generic.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using Task = sx_dru_cpu_normalize_task_t;

void normalize_i16_generic(const Task* task, size_t begin, size_t end) {
  const int64_t features = task->features;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * features;
    int16_t* y = task->out + (int64_t)r * features;
    for (int64_t f = 0; f < features; ++f) {
      const int32_t product = ((int32_t)x[f] - task->shift[f]) * (int32_t)task->scale[f];
      y[f] = sx_dru_sat16(sx_dru_asr32(product, 10));
    }
  }
}

size_t rows(const Task* task) { return (size_t)task->rows; }

}  // namespace

sx_status_t sx_dru_cpu_normalize_i16(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_normalize_params_t*>(params);
  if (p->rows <= 0 || p->features <= 0) return SX_STATUS_SUCCESS;
  Task task = {static_cast<int16_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->input, p->input_offset)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->shift, 0)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->scale, 0)),
               p->rows,
               p->features,
               1};
  sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, rows, normalize_i16_generic>;
  if ((cpu->isa & SX_DRU_CPU_ISA_AVX2) && p->features % 16 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_normalize_i16_avx2>;
  } else if ((cpu->isa & SX_DRU_CPU_ISA_SSE41) && p->features % 8 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_normalize_i16_sse41>;
  }
  const int64_t values = (int64_t)p->rows * p->features;
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, run, values);
  task.tasks = sx_dru_cpu::task_count(p->rows / 1024, threads * threads);
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, values);
  return SX_STATUS_SUCCESS;
}
