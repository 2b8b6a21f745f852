// DEPTHWISE_CONV1D_I8 on the CPU: out[r][c] += sum over taps t of
// w[t][c] * x[r + t][c], 32-bit sums that wrap around.
// Task split: output rows in contiguous ranges, T = min(threads, max(rows, 1)).
// Kernel, once per call: AVX2 when channels % 16 == 0, else SSE4.1 when
// channels % 8 == 0, else generic.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using Task = sx_dru_cpu_depthwise_conv_task_t;

void depthwise_conv1d_i8_generic(const Task* task, size_t begin, size_t end) {
  const int64_t channels = task->channels;
  for (size_t r = begin; r < end; ++r) {
    int32_t* o = task->out + (int64_t)r * channels;
    for (int64_t t = 0; t < task->taps; ++t) {
      const int16_t* x = task->input + ((int64_t)r + t) * channels;
      const int8_t* w = task->weights + t * channels;
      for (int64_t c = 0; c < channels; ++c) o[c] = sx_dru_wrap_add(o[c], (int32_t)w[c] * x[c]);
    }
  }
}

size_t rows(const Task* task) { return (size_t)task->rows; }

}  // namespace

sx_status_t sx_dru_cpu_depthwise_conv1d_i8(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_depthwise_conv_params_t*>(params);
  if (p->rows <= 0 || p->channels <= 0 || p->taps <= 0) return SX_STATUS_SUCCESS;
  Task task = {static_cast<int32_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               static_cast<const int8_t*>(sx_dru_cpu_view(p->weights, p->weights_offset)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->input, p->input_offset)),
               p->rows,
               p->channels,
               p->taps,
               1};
  sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, rows, depthwise_conv1d_i8_generic>;
  if ((cpu->isa & SX_DRU_CPU_ISA_AVX2) && p->channels % 16 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_depthwise_conv1d_i8_avx2>;
  } else if ((cpu->isa & SX_DRU_CPU_ISA_SSE41) && p->channels % 8 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_depthwise_conv1d_i8_sse41>;
  }
  const int64_t macs = (int64_t)p->rows * p->channels * p->taps;
  task.tasks = sx_dru_cpu::task_count(sx_dru_cpu_parallel_threads(cpu, run, macs), p->rows);
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, macs);
  return SX_STATUS_SUCCESS;
}
