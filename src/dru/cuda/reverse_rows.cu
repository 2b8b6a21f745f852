// REVERSE_ROWS on the device: each row's 32-bit elements in reverse order.
// One block of 256 threads per row, threads across the row in steps of 256.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe235(int cols, float* out, const float* a) {
  const int64_t row = (int64_t)blockIdx.x * cols;
  for (int64_t j = threadIdx.x; j < cols; j += blockDim.x) out[row + cols - 1 - j] = a[row + j];
}

sx_status_t sx_dru_cuda_reverse_rows(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe235, dim3(p->rows > 0 && p->cols > 0 ? (unsigned)p->rows : 0u), dim3(kSxCudaBlock), p->cols,
                     sx_dru_cuda_at<float>(p->out, p->out_offset), sx_dru_cuda_at<const float>(p->a, p->a_offset));
  return SX_STATUS_SUCCESS;
}
