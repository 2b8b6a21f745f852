// The task split shared by the two CPU additions: elements in contiguous
// ranges, at least 131072 elements per task, and a kernel chosen per task
// from the length m of its own range (a vector kernel only when the whole
// range is a multiple of its width).
#ifndef SX_DRU_CPU_ELEMENTWISE_H
#define SX_DRU_CPU_ELEMENTWISE_H

#include <algorithm>

#include "dru/cpu/cpu_device.h"

namespace sx_dru_cpu {

template <typename T>
struct ElementwiseTask {
  T* out;
  const T* a;
  const T* b;
  int32_t count;
  int32_t tasks;
  uint32_t isa;
};

// Kernel(out, a, b, m, isa) handles one range.
template <typename T, void (*Kernel)(T*, const T*, const T*, size_t, uint32_t)>
void elementwise_task(void* record, size_t i) {
  const auto* task = static_cast<const ElementwiseTask<T>*>(record);
  size_t begin, end;
  sx_dru_task_range(i, (size_t)task->tasks, (size_t)task->count, &begin, &end);
  Kernel(task->out + begin, task->a + begin, task->b + begin, end - begin, task->isa);
}

template <typename T, void (*Kernel)(T*, const T*, const T*, size_t, uint32_t)>
sx_status_t run_elementwise(void* device, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  if (p->count <= 0) return SX_STATUS_SUCCESS;
  const int64_t per_task = std::max<int64_t>(1, p->count / 131072);
  const sx_dru_cpu_task_fn run = elementwise_task<T, Kernel>;
  ElementwiseTask<T> task = {static_cast<T*>(sx_dru_cpu_view(p->out, p->out_offset)),
                             static_cast<const T*>(sx_dru_cpu_view(p->a, p->a_offset)),
                             static_cast<const T*>(sx_dru_cpu_view(p->b, p->b_offset)),
                             p->count,
                             (int32_t)std::min(sx_dru_cpu_parallel_threads(cpu, run, p->count), per_task),
                             cpu->isa};
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, p->count);
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_dru_cpu

#endif  // SX_DRU_CPU_ELEMENTWISE_H
