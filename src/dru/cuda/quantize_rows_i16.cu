// QUANTIZE_ROWS_I16 on the device: per row, b = 31 / max|x|,
// out[j] = sat16 of (x[j] b) 1024 truncated, scales[row] = 1 / (b 2^17).
// A row without a non-zero magnitude (all zeros, or NaN only) gives
// outputs 0 and scale 0 without computing b, so no NaN is ever converted.
// One warp per row (grid of rows, blocks of 32): each lane finds the
// largest magnitude of its share (NaN never wins, as in the reference),
// shuffles combine them, then the lanes write the row in steps of 32.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe65(int cols, short* out, float* scales, const float* input) {
  const int64_t row = blockIdx.x;
  const float* x = input + row * cols;
  short* y = out + row * cols;
  float amax = 0.0f;
  for (int64_t j = threadIdx.x; j < cols; j += 32) {
    const float m = fabsf(x[j]);
    if (m > amax) amax = m;
  }
  for (int step = 16; step > 0; step >>= 1) {
    const float other = __shfl_xor_sync(0xFFFFFFFFu, amax, step);
    if (other > amax) amax = other;
  }
  if (amax == 0.0f) {
    for (int64_t j = threadIdx.x; j < cols; j += 32) y[j] = 0;
    if (threadIdx.x == 0) scales[row] = 0.0f;
    return;
  }
  const float b = 31.0f / amax;
  for (int64_t j = threadIdx.x; j < cols; j += 32) y[j] = sx_dru_f32_to_i16_sat((x[j] * b) * 1024.0f);
  if (threadIdx.x == 0) scales[row] = 1.0f / (b * 131072.0f);
}

sx_status_t sx_dru_cuda_quantize_rows_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_quantize_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe65, dim3(p->rows > 0 ? (unsigned)p->rows : 0u), dim3(32), p->cols,
                     sx_dru_cuda_at<short>(p->out, p->out_offset), sx_dru_cuda_at<float>(p->scales, p->scales_offset),
                     sx_dru_cuda_at<const float>(p->input, p->input_offset));
  return SX_STATUS_SUCCESS;
}
