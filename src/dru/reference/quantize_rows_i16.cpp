// QUANTIZE_ROWS_I16: per row, b = 31 / max|x| (f32), out[j] = Q10 of
// (x[j] * b) * 1024 saturated and truncated, scales[r] = 1 / (b * 2^17).
// A row without a non-zero magnitude gives outputs 0 and scale 0.
#include <math.h>

#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_quantize_rows_i16(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_quantize_params_t*>(params);
  sx_dru_ref::Views views(context);
  int16_t* out = views.out<int16_t>(p->out, p->out_offset);
  float* scales = views.inout<float>(p->scales, p->scales_offset);
  const float* input = views.in<float>(p->input, p->input_offset);
  if (!views.ok()) return views.status();
  const int32_t n = p->cols;
  for (int32_t r = 0; r < p->rows; ++r) {
    const float* x = input + (int64_t)r * n;
    int16_t* y = out + (int64_t)r * n;
    float amax = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      const float m = fabsf(x[j]);
      if (m > amax) amax = m;
    }
    if (amax == 0.0f) {
      for (int32_t j = 0; j < n; ++j) y[j] = 0;
      scales[r] = 0.0f;
      continue;
    }
    const float b = 31.0f / amax;
    for (int32_t j = 0; j < n; ++j) y[j] = sx_dru_f32_to_i16_sat((x[j] * b) * 1024.0f);
    scales[r] = 1.0f / (b * 131072.0f);
  }
  return SX_STATUS_SUCCESS;
}
