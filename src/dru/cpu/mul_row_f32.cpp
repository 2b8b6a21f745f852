// MUL_ROW_F32 on the CPU: out[i][j] = a[i][j] * b[j], one f32 product each.
// Task split: none; one task on the calling thread whatever the threads.
// Row by row (the matrix is row-major), the columns of a row in groups of
// four, then the remaining columns one at a time.
#include "dru/cpu/cpu_device.h"

sx_status_t sx_dru_cpu_mul_row_f32(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  float* out = static_cast<float*>(sx_dru_cpu_view(p->out, p->out_offset));
  const float* a = static_cast<const float*>(sx_dru_cpu_view(p->a, p->a_offset));
  const float* b = static_cast<const float*>(sx_dru_cpu_view(p->b, p->b_offset));
  if (p->rows <= 0 || p->cols <= 0) return SX_STATUS_SUCCESS;
  const int64_t cols = p->cols;
  const int64_t grouped = cols / 4 * 4;
  for (int64_t i = 0; i < p->rows; ++i) {
    const float* x = a + i * cols;
    float* y = out + i * cols;
    for (int64_t j = 0; j < grouped; j += 4) {
      y[j] = x[j] * b[j];
      y[j + 1] = x[j + 1] * b[j + 1];
      y[j + 2] = x[j + 2] * b[j + 2];
      y[j + 3] = x[j + 3] * b[j + 3];
    }
    for (int64_t j = grouped; j < cols; ++j) y[j] = x[j] * b[j];
  }
  return SX_STATUS_SUCCESS;
}
