// ADD_F32 on the device: out[i] = a[i] + b[i]; one thread per element,
// blocks of 256.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe236(int n, float* out, const float* a, const float* b) {
  const int64_t i = sx_cuda_flat_index();
  if (i < n) out[i] = a[i] + b[i];
}

sx_status_t sx_dru_cuda_add_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe236, dim3(sx_dru_cuda_ceil(p->count, kSxCudaBlock)), dim3(kSxCudaBlock), p->count,
                     sx_dru_cuda_at<float>(p->out, p->out_offset), sx_dru_cuda_at<const float>(p->a, p->a_offset),
                     sx_dru_cuda_at<const float>(p->b, p->b_offset));
  return SX_STATUS_SUCCESS;
}
