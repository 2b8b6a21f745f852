// DEPTHWISE_CONV_TRANSPOSE1D_I8: out[i*stride + k][c] += weights[k][c] *
// input[i][c] for every frame i, tap k and channel c; 32-bit sums that wrap
// around. The output holds (frames - 1) * stride + kernel rows. A stride
// below 1 describes no output layout and writes nothing.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_depthwise_conv_transpose1d_i8(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_conv_transpose_params_t*>(params);
  sx_dru_ref::Views views(context);
  int32_t* out = views.out<int32_t>(p->out, p->out_offset);
  const int8_t* weights = views.in<int8_t>(p->weights, p->weights_offset);
  const int16_t* input = views.in<int16_t>(p->input, p->input_offset);
  if (!views.ok()) return views.status();
  if (p->stride < 1) return SX_STATUS_SUCCESS;
  const int64_t channels = p->channels;
  for (int32_t i = 0; i < p->frames; ++i) {
    const int16_t* x = input + i * channels;
    for (int32_t k = 0; k < p->kernel; ++k) {
      const int8_t* w = weights + k * channels;
      int32_t* o = out + ((int64_t)i * p->stride + k) * channels;
      for (int64_t c = 0; c < channels; ++c) o[c] = sx_dru_wrap_add(o[c], (int32_t)w[c] * x[c]);
    }
  }
  return SX_STATUS_SUCCESS;
}
