// ADD_I16 on the device: out[i] = sat16(a[i] + b[i]). An even count whose
// three operands are 4-byte aligned goes as 32-bit words of two lanes
// (taabe37, n/2 words), each lane added with saturation; otherwise one
// element per thread (taabe5). Blocks of 256.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe5(int n, short* out, const short* a, const short* b) {
  const int64_t i = sx_cuda_flat_index();
  if (i < n) out[i] = sx_dru_sat16((int32_t)a[i] + (int32_t)b[i]);
}

extern "C" __global__ void taabe37(int words, unsigned int* out, const unsigned int* a, const unsigned int* b) {
  const int64_t i = sx_cuda_flat_index();
  if (i >= words) return;
  const unsigned int x = a[i], y = b[i];
  const uint16_t low = (uint16_t)sx_dru_sat16(sx_cuda_half(x, 0) + sx_cuda_half(y, 0));
  const uint16_t high = (uint16_t)sx_dru_sat16(sx_cuda_half(x, 1) + sx_cuda_half(y, 1));
  out[i] = (unsigned int)low | (unsigned int)high << 16;
}

sx_status_t sx_dru_cuda_add_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  short* out = sx_dru_cuda_at<short>(p->out, p->out_offset);
  const short* a = sx_dru_cuda_at<const short>(p->a, p->a_offset);
  const short* b = sx_dru_cuda_at<const short>(p->b, p->b_offset);
  if (p->count % 2 == 0 && sx_dru_cuda_aligned(4, {out, a, b})) {
    const int words = p->count / 2;
    SX_DRU_CUDA_LAUNCH(taabe37, dim3(sx_dru_cuda_ceil(words, kSxCudaBlock)), dim3(kSxCudaBlock), words,
                       reinterpret_cast<unsigned int*>(out), reinterpret_cast<const unsigned int*>(a),
                       reinterpret_cast<const unsigned int*>(b));
  } else {
    SX_DRU_CUDA_LAUNCH(taabe5, dim3(sx_dru_cuda_ceil(p->count, kSxCudaBlock)), dim3(kSxCudaBlock), p->count, out, a,
                       b);
  }
  return SX_STATUS_SUCCESS;
}
