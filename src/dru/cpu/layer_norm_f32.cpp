// LAYER_NORM_F32 on the CPU: per row, mean and 1 / sqrt(var) from the sums
// of the row and of its squares taken in index order as in the reference,
// then out[j] = ((x[j] - mean) * inv) * (1 + gamma[j] / 128) + beta[j] / 128.
// Exact: every row's sums keep the reference's order, only rows run side by
// side (four per chain group) and on several tasks.
// Task split: the pass split of cpu/pass.h over rows. Kernel, once per call:
// AVX2, else SSE4.1 (one body, layer_norm_f32_body.h), else the element loop.
#include "dru/cpu/layer_norm_f32.h"
#include "dru/cpu/pass.h"

namespace {

void layer_norm_f32_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const size_t n = (size_t)task->cols;
  const float* input = static_cast<const float*>(task->a);
  const int8_t* gamma = static_cast<const int8_t*>(task->b);
  const int8_t* beta = static_cast<const int8_t*>(task->c);
  float* out = static_cast<float*>(task->out);
  for (size_t first = begin; first < end; first += 4) {
    const size_t count = end - first < 4 ? end - first : 4;
    float mean[4], inv[4];
    layer_norm_stats(input + first * n, n, count, task->scalar, mean, inv);
    for (size_t k = 0; k < count; ++k) {
      const float* x = input + (first + k) * n;
      float* y = out + (first + k) * n;
      for (size_t j = 0; j < n; ++j) {
        y[j] = ((x[j] - mean[k]) * inv[k]) * (1.0f + (float)gamma[j] * 0.0078125f) + (float)beta[j] * 0.0078125f;
      }
    }
  }
}

}  // namespace

sx_status_t sx_dru_cpu_layer_norm_f32(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_layer_norm_params_t*>(params);
  if (p->rows <= 0 || p->cols <= 0) return SX_STATUS_SUCCESS;
  sx_dru_cpu_pass_task_t task = {};
  task.out = sx_dru_cpu_view(p->out, p->out_offset);
  task.a = sx_dru_cpu_view(p->input, p->input_offset);
  task.b = sx_dru_cpu_view(p->gamma, p->gamma_offset);
  task.c = sx_dru_cpu_view(p->beta, p->beta_offset);
  task.cols = p->cols;
  task.scalar = p->epsilon;
  task.kernel = sx_dru_cpu::pick(cpu, sx_dru_cpu_layer_norm_f32_avx2, sx_dru_cpu_layer_norm_f32_sse41,
                                 layer_norm_f32_generic);
  sx_dru_cpu::run_pass(cpu, &task, p->rows, (int64_t)p->rows * p->cols);
  return SX_STATUS_SUCCESS;
}
