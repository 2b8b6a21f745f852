// GELU_I16 on the device: the Q10 GELU with the table sigmoid; one thread per element,
// blocks of 256.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe257(int n, short* out, const short* a) {
  const int64_t i = sx_cuda_flat_index();
  if (i < n) out[i] = sx_dru_gelu_i16_with(SX_SIGMOID_TABLE, a[i]);
}

sx_status_t sx_dru_cuda_gelu_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe257, dim3(sx_dru_cuda_ceil(p->count, kSxCudaBlock)), dim3(kSxCudaBlock), p->count,
                     sx_dru_cuda_at<short>(p->out, p->out_offset), sx_dru_cuda_at<const short>(p->a, p->a_offset));
  return SX_STATUS_SUCCESS;
}
