// ADD_ROW_F32 on the device: out[i][j] = a[i][j] + b[j]; blocks of 8 x 8
// threads, x across rows and y across columns.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe40(int rows, int cols, float* out, const float* a, const float* b) {
  const int64_t i = (int64_t)blockIdx.x * blockDim.x + threadIdx.x;
  const int64_t j = (int64_t)blockIdx.y * blockDim.y + threadIdx.y;
  if (i < rows && j < cols) out[i * cols + j] = a[i * cols + j] + b[j];
}

sx_status_t sx_dru_cuda_add_row_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe40, dim3(sx_dru_cuda_ceil(p->rows, 8), sx_dru_cuda_ceil(p->cols, 8)), dim3(8, 8), p->rows,
                     p->cols, sx_dru_cuda_at<float>(p->out, p->out_offset),
                     sx_dru_cuda_at<const float>(p->a, p->a_offset), sx_dru_cuda_at<const float>(p->b, p->b_offset));
  return SX_STATUS_SUCCESS;
}
