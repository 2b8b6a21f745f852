// TRANSPOSE_I8 on the CPU: per batch, out[b][j][k] = input[b][k][j] for a
// rows x cols int8 matrix (the layout changes of network creation: every
// convolution's weights, output channel by output channel).
// Task split: matrices of the batch in contiguous ranges,
// T = min(threads, batch x rows x cols / kPassGrain) as for the passes
// (cpu/pass.h), at least 1.
// Kernel: one column (or one row) is a copy; narrow matrices (up to 16
// columns: the convolutions' taps) are written in output order, one output
// row per input column, so every store is sequential; wider ones go in
// 32 x 32 tiles that stay in the cache.
#include <string.h>

#include <algorithm>

#include "dru/cpu/pass.h"

namespace {

constexpr int64_t kNarrow = 16;
constexpr int64_t kTile = 32;

void transpose_matrix(const int8_t* in, int8_t* out, int64_t rows, int64_t cols) {
  if (rows == 1 || cols == 1) {
    memcpy(out, in, (size_t)(rows * cols));
    return;
  }
  if (cols <= kNarrow) {
    for (int64_t j = 0; j < cols; ++j) {
      int8_t* o = out + j * rows;
      const int8_t* x = in + j;
      for (int64_t k = 0; k < rows; ++k) o[k] = x[k * cols];
    }
    return;
  }
  for (int64_t k0 = 0; k0 < rows; k0 += kTile) {
    const int64_t k1 = std::min(rows, k0 + kTile);
    for (int64_t j0 = 0; j0 < cols; j0 += kTile) {
      const int64_t j1 = std::min(cols, j0 + kTile);
      for (int64_t j = j0; j < j1; ++j) {
        for (int64_t k = k0; k < k1; ++k) out[j * rows + k] = in[k * cols + j];
      }
    }
  }
}

struct Task {
  int8_t* out;
  const int8_t* input;
  int64_t batch, rows, cols;
  int32_t tasks;
};

size_t matrices(const Task* task) { return (size_t)task->batch; }

void transpose_range(const Task* task, size_t begin, size_t end) {
  const int64_t matrix = task->rows * task->cols;
  for (size_t b = begin; b < end; ++b) {
    transpose_matrix(task->input + (int64_t)b * matrix, task->out + (int64_t)b * matrix, task->rows, task->cols);
  }
}

}  // namespace

sx_status_t sx_dru_cpu_transpose_i8(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_transpose_params_t*>(params);
  if (p->rows <= 0 || p->cols <= 0 || p->batch <= 0) return SX_STATUS_SUCCESS;
  const int64_t work = (int64_t)p->batch * p->rows * p->cols;
  const sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, matrices, transpose_range>;
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, run, work);
  Task task = {.out = static_cast<int8_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               .input = static_cast<const int8_t*>(sx_dru_cpu_view(p->input, p->input_offset)),
               .batch = p->batch,
               .rows = p->rows,
               .cols = p->cols,
               .tasks = sx_dru_cpu::task_count(
                   std::min<int64_t>(threads, work / sx_dru_cpu::kPassGrain), p->batch)};
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, work);
  return SX_STATUS_SUCCESS;
}
