// DEPTHWISE_CONV_TRANSPOSE1D_I8 on the device: out[i * stride + t][c] +=
// w[t][c] * input[i][c], 32-bit sums that wrap around; the output is read,
// added to and written. With q = kernel / stride taps per phase, output row
// g * stride + p (group g, phase p) gathers w[j * stride + p] * input[g - j]
// for j < q. One block row per group (blocks of 16 x 2: y across groups, x
// across channels in steps of 16); floor((frames + q) / 2) blocks cover the
// frames + q - 1 groups.
//
// A kernel that is not a multiple of the stride, a stride below 1 or a
// negative kernel is declined with status 3 (no message): the runtime then
// runs the reference.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe136(int frames, int channels, int per_phase, int stride, int* out,
                                    const signed char* weights, const short* input) {
  const int64_t g = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (g >= (int64_t)frames + per_phase - 1) return;
  for (int64_t c = threadIdx.x; c < channels; c += 16) {
    for (int64_t phase = 0; phase < stride; ++phase) {
      int32_t* o = out + (g * stride + phase) * channels + c;
      uint32_t acc = (uint32_t)*o;
      for (int64_t j = 0; j < per_phase; ++j) {
        const int64_t frame = g - j;
        if (frame < 0 || frame >= frames) continue;
        acc += (uint32_t)((int32_t)weights[(j * stride + phase) * channels + c] * input[frame * channels + c]);
      }
      *o = (int32_t)acc;
    }
  }
}

sx_status_t sx_dru_cuda_depthwise_conv_transpose1d_i8(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_conv_transpose_params_t*>(params);
  if (p->stride < 1 || p->kernel < 0 || p->kernel % p->stride != 0) return SX_STATUS_INVALID_ARGUMENT;
  const int per_phase = p->kernel / p->stride;
  const bool work = p->frames > 0 && p->channels > 0 && per_phase > 0;
  SX_DRU_CUDA_LAUNCH(taabe136, dim3(work ? (unsigned)(((int64_t)p->frames + per_phase) / 2) : 0u), dim3(16, 2),
                     p->frames, p->channels, per_phase, p->stride, sx_dru_cuda_at<int>(p->out, p->out_offset),
                     sx_dru_cuda_at<const signed char>(p->weights, p->weights_offset),
                     sx_dru_cuda_at<const short>(p->input, p->input_offset));
  return SX_STATUS_SUCCESS;
}
