// The loop shared by the two linear layers: `combine` gets the output's
// previous value and the layer value (acc + 64) >> 7 and gives the new one.
#ifndef SX_DRU_REFERENCE_LINEAR_H
#define SX_DRU_REFERENCE_LINEAR_H

#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

namespace sx_dru_ref {

template <typename F>
sx_status_t linear(sx_dru_context_t* context, const void* params, F combine) {
  const auto* p = static_cast<const sx_dru_linear_params_t*>(params);
  Views views(context);
  int16_t* out = views.out<int16_t>(p->out, p->out_offset);
  const int16_t* input = views.in<int16_t>(p->input, p->input_offset);
  const int8_t* weights = views.in<int8_t>(p->weights, 0);
  const int8_t* bias = views.in<int8_t>(p->bias, 0);
  if (!views.ok()) return views.status();
  const int64_t in_features = p->in_features;
  for (int32_t r = 0; r < p->rows; ++r) {
    const int16_t* x = input + r * in_features;
    for (int32_t o = 0; o < p->out_features; ++o) {
      const int8_t* w = weights + o * in_features;
      int32_t acc = (int32_t)bias[o] * 1024;
      for (int64_t c = 0; c < in_features; ++c) acc = sx_dru_wrap_add(acc, (int32_t)w[c] * x[c]);
      const int32_t layer = sx_dru_linear_q17_round(acc);
      int16_t* y = out + (int64_t)r * p->out_features + o;
      *y = combine(*y, layer);
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_dru_ref

#endif  // SX_DRU_REFERENCE_LINEAR_H
