// DEPTHWISE_CONV1D_I8: out[i][c] += sum over k of weights[k][c] * input[i+k][c],
// 32-bit sums that wrap around. The input holds rows + taps - 1 rows.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

// Runs one filter per channel down the rows and adds to what the output already holds, so the
// caller must fill the output beforehand, with zeros or a starting value.
sx_status_t sx_dru_ref_depthwise_conv1d_i8(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_depthwise_conv_params_t*>(params);
  sx_dru_ref::Views views(context);
  int32_t* out = views.out<int32_t>(p->out, p->out_offset);
  const int8_t* weights = views.in<int8_t>(p->weights, p->weights_offset);
  const int16_t* input = views.in<int16_t>(p->input, p->input_offset);
  if (!views.ok()) return views.status();
  const int64_t channels = p->channels;
  for (int32_t i = 0; i < p->rows; ++i) {
    for (int32_t k = 0; k < p->taps; ++k) {
      const int16_t* x = input + (i + (int64_t)k) * channels;
      const int8_t* w = weights + k * channels;
      int32_t* o = out + i * channels;
      // With output 5, weights 3 and 2 and inputs 10 and 20, two taps give 5 + 30 + 40 = 75.
      for (int64_t c = 0; c < channels; ++c) o[c] = sx_dru_wrap_add(o[c], (int32_t)w[c] * x[c]);
    }
  }
  return SX_STATUS_SUCCESS;
}
