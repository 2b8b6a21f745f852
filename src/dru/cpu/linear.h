// The two CPU linear layers, LINEAR_I16 and LINEAR_ADD_I16, differ only in
// how an output element takes its layer value v = (acc + 64) >> 7:
// sat16(v), or sat16(out + v). Everything else is shared here.
//
// Task split: a call of fewer than kLinearGrain multiply-adds per worker
// runs on the calling thread (the pool's hand-off costs more than such a
// call: one-row calls of the grapheme-to-phoneme network take microseconds,
// and on a busy machine a hand-off can take a millisecond);
// otherwise at most W = min(threads^2, multiply-adds / kLinearGrain) tasks.
// With neither SSE4.1 nor AVX2, and for several input rows, the rows x
// out_features elements in contiguous ranges, T = min(rows * out_features,
// W) (1 without a pool). For one input row with a vector kernel, output
// pairs: T = max(1, min(out_features / 2, W)),
// task i computes the pairs starting at 2i, 2i + 2T, ... and task 0 also the
// odd last output. Kernel, once per call: the AVX2 or SSE4.1 element or row
// kernel; LINEAR_ADD_I16 with one row and one output runs the generic one.
#ifndef SX_DRU_CPU_LINEAR_H
#define SX_DRU_CPU_LINEAR_H

#include <algorithm>

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

// Every function here has internal linkage: this header is also compiled
// with AVX2 and SSE4.1 code generation, whose copies must never stand in for
// the baseline ones.
namespace sx_dru_cpu {

// Stores the element of accumulator acc (bias and products, wrapped).
template <bool Add>
static inline void linear_store(int16_t* y, int32_t acc) {
  const int32_t v = sx_dru_asr32(sx_dru_wrap_add(acc, 64), 7);
  *y = Add ? sx_dru_sat16((int32_t)*y + v) : sx_dru_sat16(v);
}

// acc plus the products of elements [from, to).
static inline int32_t linear_dot(const int8_t* w, const int16_t* x, int64_t from, int64_t to, int32_t acc) {
  for (int64_t c = from; c < to; ++c) acc = sx_dru_wrap_add(acc, (int32_t)w[c] * x[c]);
  return acc;
}

template <bool Add>
static void linear_generic(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end) {
  const int64_t outs = task->out_features;
  const int64_t in = task->in_features;
  for (size_t k = begin; k < end; ++k) {
    const int64_t r = (int64_t)k / outs, o = (int64_t)k % outs;
    const int32_t acc =
        linear_dot(task->weights + o * in, task->input + r * in, 0, in, (int32_t)task->bias[o] * 1024);
    linear_store<Add>(task->out + (int64_t)k, acc);
  }
}

static inline size_t linear_elements(const sx_dru_cpu_linear_task_t* task) {
  return (size_t)task->rows * (size_t)task->out_features;
}

template <sx_dru_cpu_linear_row_fn Kernel>
static void linear_row_task(void* record, size_t i) {
  const auto* task = static_cast<const sx_dru_cpu_linear_task_t*>(record);
  Kernel(task, (int32_t)(2 * i), 2 * task->tasks, i == 0);
}

template <bool Add>
struct LinearKernels;

template <>
struct LinearKernels<false> {
  static constexpr sx_dru_cpu_linear_elements_fn avx2 = sx_dru_cpu_linear_i16_avx2;
  static constexpr sx_dru_cpu_linear_elements_fn sse41 = sx_dru_cpu_linear_i16_sse41;
  static constexpr sx_dru_cpu_linear_row_fn avx2_row = sx_dru_cpu_linear_i16_row_avx2;
  static constexpr sx_dru_cpu_linear_row_fn sse41_row = sx_dru_cpu_linear_i16_row_sse41;
};

template <>
struct LinearKernels<true> {
  static constexpr sx_dru_cpu_linear_elements_fn avx2 = sx_dru_cpu_linear_add_i16_avx2;
  static constexpr sx_dru_cpu_linear_elements_fn sse41 = sx_dru_cpu_linear_add_i16_sse41;
  static constexpr sx_dru_cpu_linear_row_fn avx2_row = sx_dru_cpu_linear_add_i16_row_avx2;
  static constexpr sx_dru_cpu_linear_row_fn sse41_row = sx_dru_cpu_linear_add_i16_row_sse41;
};

constexpr int64_t kLinearGrain = (int64_t)1 << 21;

template <bool Add>
static sx_status_t run_linear(void* device, const void* params) {
  using K = LinearKernels<Add>;
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_linear_params_t*>(params);
  if (p->rows <= 0 || p->out_features <= 0) return SX_STATUS_SUCCESS;
  const int64_t elements = (int64_t)p->rows * p->out_features;
  const int64_t macs = elements * (p->in_features > 0 ? p->in_features : 0);
  const bool avx2 = (cpu->isa & SX_DRU_CPU_ISA_AVX2) != 0;
  const bool sse41 = (cpu->isa & SX_DRU_CPU_ISA_SSE41) != 0;
  const bool row = p->rows == 1 && (avx2 || sse41) && !(Add && p->out_features < 2);
  sx_dru_cpu_task_fn run = range_task<sx_dru_cpu_linear_task_t, linear_elements, linear_generic<Add>>;
  if (row) {
    run = avx2 ? linear_row_task<K::avx2_row> : linear_row_task<K::sse41_row>;
  } else if (p->rows != 1 && avx2) {
    run = range_task<sx_dru_cpu_linear_task_t, linear_elements, K::avx2>;
  } else if (p->rows != 1 && sse41) {
    run = range_task<sx_dru_cpu_linear_task_t, linear_elements, K::sse41>;
  }
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, run, macs);
  const int64_t workers = std::min<int64_t>(threads * threads, std::max<int64_t>(1, macs / kLinearGrain));
  sx_dru_cpu_linear_task_t task = {static_cast<int16_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
                                   static_cast<const int16_t*>(sx_dru_cpu_view(p->input, p->input_offset)),
                                   static_cast<const int8_t*>(sx_dru_cpu_view(p->weights, 0)),
                                   static_cast<const int8_t*>(sx_dru_cpu_view(p->bias, 0)),
                                   p->rows,
                                   p->out_features,
                                   p->in_features,
                                   row ? task_count(p->out_features / 2, workers) : task_count(elements, workers)};
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, macs);
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_dru_cpu

#endif  // SX_DRU_CPU_LINEAR_H
