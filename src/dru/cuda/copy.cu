// COPY on the device: a stream-ordered device-to-device copy on stream 0
// (no kernel). A failed copy: 826 and status 7.
#include "dru/cuda/operator_module.h"

sx_status_t sx_dru_cuda_copy(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_copy_params_t*>(params);
  if (cudaMemcpyAsync(sx_dru_cuda_at<char>(p->dst, p->dst_offset), sx_dru_cuda_at<const char>(p->src, p->src_offset),
                      (size_t)(p->length > 0 ? p->length : 0), cudaMemcpyDeviceToDevice, 0) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COPY_TO);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}
