// The passes between the convolutions (conversions, activations, row
// broadcasts, zero fill, quantisation, layer norm) share one task record and
// one task split:
//   items are elements, or rows for the row operators; task i covers items
//   sx_dru_task_range(i, T, n) with T = min(threads, max(1, work / grain)),
//   where work counts elements (rows times columns) and kPassGrain elements
//   is the smallest share worth a worker: below it the pool's hand-off
//   (a few microseconds) costs more than the pass, so such calls run on the
//   calling thread.
// The kernel is chosen once per call: AVX2, else SSE4.1, else generic.
#ifndef SX_DRU_CPU_PASS_H
#define SX_DRU_CPU_PASS_H

#include <algorithm>

#include "dru/cpu/cpu_kernels.h"

namespace sx_dru_cpu {

constexpr int64_t kPassGrain = 16384;

// Task function of the pass operators: task i runs task->kernel on its
// share of task->items.
inline void pass_task(void* record, size_t i) {
  const auto* task = static_cast<const sx_dru_cpu_pass_task_t*>(record);
  size_t begin, end;
  sx_dru_task_range(i, task->tasks > 1 ? (size_t)task->tasks : 1, (size_t)task->items, &begin, &end);
  if (begin < end) task->kernel(task, begin, end);
}

// Runs task->kernel over `items` items of `work / items` elements each.
inline void run_pass(const sx_dru_cpu_device_t* cpu, sx_dru_cpu_pass_task_t* task, int64_t items, int64_t work) {
  if (items <= 0) return;
  task->items = items;
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, pass_task, work);
  task->tasks = task_count(std::min<int64_t>(threads, work / kPassGrain), items);
  sx_dru_cpu_run_tasks(cpu, (size_t)task->tasks, pass_task, task, work);
}

// The kernel of the best instruction set the device has.
inline sx_dru_cpu_pass_fn pick(const sx_dru_cpu_device_t* cpu, sx_dru_cpu_pass_fn avx2, sx_dru_cpu_pass_fn sse41,
                               sx_dru_cpu_pass_fn generic) {
  if (cpu->isa & SX_DRU_CPU_ISA_AVX2) return avx2;
  if (cpu->isa & SX_DRU_CPU_ISA_SSE41) return sse41;
  return generic;
}

// The task record of a unary operator (count elements of a into out).
inline sx_dru_cpu_pass_task_t unary_task(const void* params) {
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  sx_dru_cpu_pass_task_t task = {};
  task.out = sx_dru_cpu_view(p->out, p->out_offset);
  task.a = sx_dru_cpu_view(p->a, p->a_offset);
  task.cols = 1;
  return task;
}

// Runs a unary operator: elementwise, `kernel` chosen as by pick().
inline sx_status_t run_unary(void* device, const void* params, sx_dru_cpu_pass_fn avx2, sx_dru_cpu_pass_fn sse41,
                             sx_dru_cpu_pass_fn generic) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  sx_dru_cpu_pass_task_t task = unary_task(params);
  task.kernel = pick(cpu, avx2, sse41, generic);
  run_pass(cpu, &task, p->count, p->count);
  return SX_STATUS_SUCCESS;
}

// Runs a row-broadcast operator (a rows x cols, b one row of cols) over
// rows; a single column is one row of elements.
inline sx_status_t run_broadcast(void* device, const void* params, sx_dru_cpu_pass_fn avx2,
                                 sx_dru_cpu_pass_fn sse41, sx_dru_cpu_pass_fn generic) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  if (p->rows <= 0 || p->cols <= 0) return SX_STATUS_SUCCESS;
  sx_dru_cpu_pass_task_t task = {};
  task.out = sx_dru_cpu_view(p->out, p->out_offset);
  task.a = sx_dru_cpu_view(p->a, p->a_offset);
  task.b = sx_dru_cpu_view(p->b, p->b_offset);
  task.cols = p->cols;
  task.kernel = pick(cpu, avx2, sse41, generic);
  run_pass(cpu, &task, p->rows, (int64_t)p->rows * p->cols);
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_dru_cpu

#endif  // SX_DRU_CPU_PASS_H
