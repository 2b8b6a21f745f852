// The row-broadcast pass bodies over rows [begin, end) of task->cols
// columns: out[i][j] = op(a[i][j], b[j]). One column is a run of elements
// with b[0] in every lane; wider rows take whole vectors, then the rest of
// the row one by one. Each element is the one scalar operation of the
// reference.
#ifndef SX_DRU_CPU_BROADCAST_BODY_H
#define SX_DRU_CPU_BROADCAST_BODY_H

#include "dru/cpu/cpu_kernels.h"

namespace {

// Op supplies vector(a, b) on simd lanes, scalar(a, b) on one element, and
// row(b + j) that loads a vector of the broadcast row.
template <typename Op, typename Out, typename A, typename B>
void broadcast_rows(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const A* a = static_cast<const A*>(task->a);
  const B* b = static_cast<const B*>(task->b);
  Out* out = static_cast<Out*>(task->out);
  const size_t cols = (size_t)task->cols;
  if (cols == 1) {
    const auto row = Op::splat(b[0]);
    size_t j = begin;
    for (; j + simd::kLanes <= end; j += simd::kLanes) simd::store(out + j, Op::vector(simd::load(a + j), row));
    for (; j < end; ++j) out[j] = Op::scalar(a[j], b[0]);
    return;
  }
  for (size_t i = begin; i < end; ++i) {
    const A* x = a + i * cols;
    Out* y = out + i * cols;
    size_t j = 0;
    for (; j + simd::kLanes <= cols; j += simd::kLanes) simd::store(y + j, Op::vector(simd::load(x + j), Op::row(b + j)));
    for (; j < cols; ++j) y[j] = Op::scalar(x[j], b[j]);
  }
}

}  // namespace

#endif  // SX_DRU_CPU_BROADCAST_BODY_H
