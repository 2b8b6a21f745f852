// ZERO on the device: a stream-ordered fill with 0 on stream 0 (no
// kernel). A failed fill: 828 and status 7.
#include "dru/cuda/operator_module.h"

sx_status_t sx_dru_cuda_zero(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_zero_params_t*>(params);
  if (cudaMemsetAsync(sx_dru_cuda_at<char>(p->dst, p->offset), 0, (size_t)(p->length > 0 ? p->length : 0), 0) !=
      cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_KERNEL);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}
