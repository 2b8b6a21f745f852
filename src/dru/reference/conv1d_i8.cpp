// CONV1D_I8: out[i][o] = sum over k < taps and c < in_channels of
// weights[o][k][c] * input[i+k][c], 32-bit sums that wrap around; the output
// is overwritten. The weights of one output channel are tap-major.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_conv1d_i8(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_conv_params_t*>(params);
  sx_dru_ref::Views views(context);
  int32_t* out = views.out<int32_t>(p->out, p->out_offset);
  const int8_t* weights = views.in<int8_t>(p->weights, p->weights_offset);
  const int16_t* input = views.in<int16_t>(p->input, p->input_offset);
  if (!views.ok()) return views.status();
  const int64_t in_channels = p->in_channels;
  for (int32_t i = 0; i < p->rows; ++i) {
    for (int32_t o = 0; o < p->out_channels; ++o) {
      int32_t acc = 0;
      for (int32_t k = 0; k < p->taps; ++k) {
        const int16_t* x = input + (i + (int64_t)k) * in_channels;
        const int8_t* w = weights + ((int64_t)o * p->taps + k) * in_channels;
        for (int64_t c = 0; c < in_channels; ++c) acc = sx_dru_wrap_add(acc, (int32_t)w[c] * x[c]);
      }
      out[(int64_t)i * p->out_channels + o] = acc;
    }
  }
  return SX_STATUS_SUCCESS;
}
