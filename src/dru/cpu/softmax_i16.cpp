// SOFTMAX_I16 on the CPU: per row of Q10 logits, Q31 probabilities exactly
// as the reference: p[t] = e^((x[t] - max) / 1024) from the exponential
// tables, k = 2^62 / sum(p) clamped to 32 bits, out[t] = (p[t] k + 2^30) >> 31.
// Each row's p values are kept in its output row until k is known.
// Task split: rows in contiguous ranges, T = min(rows, threads^2,
// max(1, rows * cols / kPassGrain)): a call below the passes' grain (the
// grapheme-to-phoneme network's one table of a word's rows) runs on the
// calling thread.
// Kernel, once per call: AVX2 when cols % 16 == 0, else SSE4.1 when
// cols % 8 == 0, else generic.
#include <algorithm>

#include "dru/cpu/cpu_kernels.h"
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

using Task = sx_dru_cpu_softmax_task_t;

void softmax_i16_generic(const Task* task, size_t begin, size_t end) {
  const int64_t n = task->cols;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->a + (int64_t)r * n;
    int32_t* y = task->out + (int64_t)r * n;
    int32_t mx = -32768;
    for (int64_t t = 0; t < n; ++t) mx = x[t] > mx ? x[t] : mx;
    int64_t sum = 0;
    for (int64_t t = 0; t < n; ++t) {
      y[t] = sx_dru_softmax_exp_q31(x[t] - mx);
      sum += y[t];
    }
    const int64_t k = sx_dru_softmax_scale_q31(sum);
    for (int64_t t = 0; t < n; ++t) y[t] = sx_dru_softmax_out_q31(y[t], k);
  }
}

size_t rows(const Task* task) { return (size_t)task->rows; }

}  // namespace

sx_status_t sx_dru_cpu_softmax_i16(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  if (p->rows <= 0 || p->cols <= 0) return SX_STATUS_SUCCESS;
  Task task = {static_cast<int32_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->a, p->a_offset)), p->rows, p->cols, 1};
  sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, rows, softmax_i16_generic>;
  if ((cpu->isa & SX_DRU_CPU_ISA_AVX2) && p->cols % 16 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_softmax_i16_avx2>;
  } else if ((cpu->isa & SX_DRU_CPU_ISA_SSE41) && p->cols % 8 == 0) {
    run = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_softmax_i16_sse41>;
  }
  const int64_t values = (int64_t)p->rows * p->cols;
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, run, values);
  task.tasks =
      sx_dru_cpu::task_count(std::min<int64_t>(p->rows, values / sx_dru_cpu::kPassGrain), threads * threads);
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, values);
  return SX_STATUS_SUCCESS;
}
