// F32_TO_I16 on the device: out[i] = Q10 of a[i], saturated, truncated, NaN 0; one thread per element,
// blocks of 256.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe246(int n, short* out, const float* a) {
  const int64_t i = sx_cuda_flat_index();
  if (i < n) out[i] = sx_dru_f32_to_q10(a[i]);
}

sx_status_t sx_dru_cuda_f32_to_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe246, dim3(sx_dru_cuda_ceil(p->count, kSxCudaBlock)), dim3(kSxCudaBlock), p->count,
                     sx_dru_cuda_at<short>(p->out, p->out_offset), sx_dru_cuda_at<const float>(p->a, p->a_offset));
  return SX_STATUS_SUCCESS;
}
