// DEPTHWISE_CONV1D_I8 on the device: out[i][c] += sum over t of
// w[t][c] * input[i + t][c], 32-bit sums that wrap around. The output is
// read, added to and written, so the result is the reference's whatever it
// held before. One warp per output row (blocks of 32 x 2), lanes across the
// channels in steps of 32. Tap counts 1, 3, 5, 7 and 9 have unrolled
// instances of taabe93; every other count runs taabe32.
#include "dru/cuda/operator_module.h"

template <int kTaps>
__global__ void taabe93(int rows, int channels, int* out, const signed char* weights, const short* input) {
  const int64_t i = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (i >= rows) return;
  for (int64_t c = threadIdx.x; c < channels; c += 32) {
    uint32_t acc = (uint32_t)out[i * channels + c];
    for (int t = 0; t < kTaps; ++t) acc += (uint32_t)((int32_t)weights[t * channels + c] * input[(i + t) * channels + c]);
    out[i * channels + c] = (int32_t)acc;
  }
}

extern "C" __global__ void taabe32(int rows, int channels, int taps, int* out, const signed char* weights,
                                   const short* input) {
  const int64_t i = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (i >= rows) return;
  for (int64_t c = threadIdx.x; c < channels; c += 32) {
    uint32_t acc = (uint32_t)out[i * channels + c];
    for (int64_t t = 0; t < taps; ++t) acc += (uint32_t)((int32_t)weights[t * channels + c] * input[(i + t) * channels + c]);
    out[i * channels + c] = (int32_t)acc;
  }
}

sx_status_t sx_dru_cuda_depthwise_conv1d_i8(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_depthwise_conv_params_t*>(params);
  int* out = sx_dru_cuda_at<int>(p->out, p->out_offset);
  const signed char* w = sx_dru_cuda_at<const signed char>(p->weights, p->weights_offset);
  const short* in = sx_dru_cuda_at<const short>(p->input, p->input_offset);
  const dim3 grid(p->channels > 0 && p->taps > 0 ? sx_dru_cuda_ceil(p->rows, 2) : 0), block(32, 2);
  switch (p->taps) {
    case 1: SX_DRU_CUDA_LAUNCH(taabe93<1>, grid, block, p->rows, p->channels, out, w, in); break;
    case 3: SX_DRU_CUDA_LAUNCH(taabe93<3>, grid, block, p->rows, p->channels, out, w, in); break;
    case 5: SX_DRU_CUDA_LAUNCH(taabe93<5>, grid, block, p->rows, p->channels, out, w, in); break;
    case 7: SX_DRU_CUDA_LAUNCH(taabe93<7>, grid, block, p->rows, p->channels, out, w, in); break;
    case 9: SX_DRU_CUDA_LAUNCH(taabe93<9>, grid, block, p->rows, p->channels, out, w, in); break;
    default: SX_DRU_CUDA_LAUNCH(taabe32, grid, block, p->rows, p->channels, p->taps, out, w, in); break;
  }
  return SX_STATUS_SUCCESS;
}
