// ROW_SUM_F32 on the device: one thread per row (blocks of one thread) adds
// the row's elements in order starting from 0, as the reference does, so
// the sums are the reference's bit for bit.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe122(int cols, float* out, const float* a) {
  const int64_t row = blockIdx.x;
  float sum = 0.0f;
  for (int64_t j = 0; j < cols; ++j) sum = sum + a[row * cols + j];
  out[row] = sum;
}

sx_status_t sx_dru_cuda_row_sum_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe122, dim3(p->rows > 0 ? (unsigned)p->rows : 0u), dim3(1), p->cols,
                     sx_dru_cuda_at<float>(p->out, p->out_offset), sx_dru_cuda_at<const float>(p->a, p->a_offset));
  return SX_STATUS_SUCCESS;
}
