// NORMALIZE_I16: out[r][f] = sat16(((input[r][f] - shift[f]) * scale[f]) >> 10),
// 32-bit difference and product, no rounding term. shift and scale start at
// the beginning of their buffers.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_normalize_i16(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_normalize_params_t*>(params);
  sx_dru_ref::Views views(context);
  int16_t* out = views.out<int16_t>(p->out, p->out_offset);
  const int16_t* input = views.in<int16_t>(p->input, p->input_offset);
  const int16_t* shift = views.in<int16_t>(p->shift, 0);
  const int16_t* scale = views.in<int16_t>(p->scale, 0);
  if (!views.ok()) return views.status();
  for (int32_t f = 0; f < p->features; ++f) {
    for (int32_t r = 0; r < p->rows; ++r) {
      const int64_t at = (int64_t)r * p->features + f;
      const int32_t product = ((int32_t)input[at] - shift[f]) * (int32_t)scale[f];
      out[at] = sx_dru_sat16(sx_dru_asr32(product, 10));
    }
  }
  return SX_STATUS_SUCCESS;
}
