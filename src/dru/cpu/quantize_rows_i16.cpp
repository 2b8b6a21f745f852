// QUANTIZE_ROWS_I16 on the CPU: per row, b = 31 / max|x|, out[j] = sat16 of
// (x[j] * b) * 1024 truncated, scales[r] = 1 / (b * 2^17); a row without a
// non-zero magnitude gives zeros and scale 0.
// Task split: the pass split of cpu/pass.h over rows; a single row (how the
// network quantises a whole tensor) is split over elements twice: the
// tasks' maxima first (the largest of them is the row's), then the
// quantisation. Kernel, once per call: AVX2, else SSE4.1 (one body,
// quantize_rows_i16_body.h), else the element loops.
#include <math.h>

#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

using MaxFn = float (*)(const float*, size_t);
using QuantizeFn = void (*)(int16_t*, const float*, size_t, float);

float max_abs_generic(const float* x, size_t n) {
  float amax = 0.0f;
  for (size_t j = 0; j < n; ++j) {
    const float m = fabsf(x[j]);
    if (m > amax) amax = m;
  }
  return amax;
}

void quantize_generic(int16_t* out, const float* x, size_t n, float b) {
  for (size_t j = 0; j < n; ++j) out[j] = sx_dru_f32_to_i16_sat((x[j] * b) * 1024.0f);
}

struct Kernels {
  MaxFn max_abs;
  QuantizeFn quantize;
};

// The most tasks one row is split into (the maxima live on the stack).
constexpr int32_t kMaxRowTasks = 64;

struct RowTask {
  Kernels k;
  int16_t* out;
  const float* input;
  size_t n;
  size_t tasks;
  bool quantizing;  // the second run: the maxima are in and b is set
  float b;
  float maxima[kMaxRowTasks];
};

// Both runs of a row are of this one task, so that the pool weighs them as
// one kind, the kind the operator asked it about.
void row_task(void* record, size_t i) {
  auto* t = static_cast<RowTask*>(record);
  size_t begin, end;
  sx_dru_task_range(i, t->tasks, t->n, &begin, &end);
  if (!t->quantizing) {
    t->maxima[i] = t->k.max_abs(t->input + begin, end - begin);
  } else if (t->b == 0.0f) {
    for (size_t j = begin; j < end; ++j) t->out[j] = 0;
  } else {
    t->k.quantize(t->out + begin, t->input + begin, end - begin, t->b);
  }
}

// One row: b (0 when the row has no non-zero magnitude) and its scale.
float row_factor(float amax, float* scale) {
  if (amax == 0.0f) {
    *scale = 0.0f;
    return 0.0f;
  }
  const float b = 31.0f / amax;
  *scale = 1.0f / (b * 131072.0f);
  return b;
}

struct RowsTask {
  Kernels k;
  int16_t* out;
  float* scales;
  const float* input;
  size_t rows;
  size_t cols;
  int32_t tasks;
};

void rows_task(void* record, size_t i) {
  const auto* t = static_cast<const RowsTask*>(record);
  size_t begin, end;
  sx_dru_task_range(i, (size_t)t->tasks, t->rows, &begin, &end);
  for (size_t r = begin; r < end; ++r) {
    const float* x = t->input + r * t->cols;
    int16_t* y = t->out + r * t->cols;
    const float b = row_factor(t->k.max_abs(x, t->cols), &t->scales[r]);
    if (b == 0.0f) {
      for (size_t j = 0; j < t->cols; ++j) y[j] = 0;
    } else {
      t->k.quantize(y, x, t->cols, b);
    }
  }
}

}  // namespace

sx_status_t sx_dru_cpu_quantize_rows_i16(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_quantize_params_t*>(params);
  if (p->rows <= 0) return SX_STATUS_SUCCESS;
  Kernels k = {max_abs_generic, quantize_generic};
  if (cpu->isa & SX_DRU_CPU_ISA_AVX2) {
    k = {sx_dru_cpu_max_abs_f32_avx2, sx_dru_cpu_quantize_i16_avx2};
  } else if (cpu->isa & SX_DRU_CPU_ISA_SSE41) {
    k = {sx_dru_cpu_max_abs_f32_sse41, sx_dru_cpu_quantize_i16_sse41};
  }
  auto* out = static_cast<int16_t*>(sx_dru_cpu_view(p->out, p->out_offset));
  auto* scales = static_cast<float*>(sx_dru_cpu_view(p->scales, p->scales_offset));
  const auto* input = static_cast<const float*>(sx_dru_cpu_view(p->input, p->input_offset));
  const int64_t cols = p->cols > 0 ? p->cols : 0;
  const int64_t values = p->rows * cols;
  // One row is two runs of one split: its largest magnitude, then its
  // quantization.
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, p->rows == 1 ? row_task : rows_task, values);
  if (p->rows == 1) {
    RowTask t = {};
    t.k = k;
    t.out = out;
    t.input = input;
    t.n = (size_t)cols;
    t.tasks = (size_t)sx_dru_cpu::task_count(std::min<int64_t>(threads, cols / sx_dru_cpu::kPassGrain), kMaxRowTasks);
    sx_dru_cpu_run_tasks(cpu, t.tasks, row_task, &t, values);
    float amax = 0.0f;
    for (size_t i = 0; i < t.tasks; ++i) amax = t.maxima[i] > amax ? t.maxima[i] : amax;
    t.b = row_factor(amax, &scales[0]);
    t.quantizing = true;
    sx_dru_cpu_run_tasks(cpu, t.tasks, row_task, &t, values);
    return SX_STATUS_SUCCESS;
  }
  RowsTask t = {k, out, scales, input, (size_t)p->rows, (size_t)cols, 0};
  t.tasks = sx_dru_cpu::task_count(std::min<int64_t>(threads, values / sx_dru_cpu::kPassGrain), p->rows);
  sx_dru_cpu_run_tasks(cpu, (size_t)t.tasks, rows_task, &t, values);
  return SX_STATUS_SUCCESS;
}
