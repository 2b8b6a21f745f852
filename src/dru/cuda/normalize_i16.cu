// NORMALIZE_I16 on the device: out[r][f] = sat16(((input[r][f] - shift[f])
// * scale[f]) >> 10); blocks of 16 x 16 threads, x across features and y
// across rows. Shift and scale are read from their buffers' start.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe132(int features, int rows, short* out, const short* input, const short* shift,
                                    const short* scale) {
  const int64_t f = (int64_t)blockIdx.x * blockDim.x + threadIdx.x;
  const int64_t r = (int64_t)blockIdx.y * blockDim.y + threadIdx.y;
  if (f >= features || r >= rows) return;
  const int64_t at = r * features + f;
  out[at] = sx_dru_sat16(sx_dru_asr32(((int32_t)input[at] - shift[f]) * (int32_t)scale[f], 10));
}

sx_status_t sx_dru_cuda_normalize_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_normalize_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe132, dim3(sx_dru_cuda_ceil(p->features, 16), sx_dru_cuda_ceil(p->rows, 16)), dim3(16, 16),
                     p->features, p->rows, sx_dru_cuda_at<short>(p->out, p->out_offset),
                     sx_dru_cuda_at<const short>(p->input, p->input_offset), sx_dru_cuda_at<const short>(p->shift, 0),
                     sx_dru_cuda_at<const short>(p->scale, 0));
  return SX_STATUS_SUCCESS;
}
