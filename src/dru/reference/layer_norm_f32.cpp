// LAYER_NORM_F32: per row of n = cols values, with r = 1/n:
//   mean = total * r, var = (squares * r - mean * mean) + epsilon,
//   out[j] = ((x[j] - mean) * (1 / sqrt(var))) * (1 + gamma[j] / 128)
//            + beta[j] / 128,
// all in f32 in this order (a negative var gives NaN outputs).
#include <math.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_layer_norm_f32(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_layer_norm_params_t*>(params);
  sx_dru_ref::Views views(context);
  float* out = views.out<float>(p->out, p->out_offset);
  const float* input = views.in<float>(p->input, p->input_offset);
  const int8_t* gamma = views.in<int8_t>(p->gamma, p->gamma_offset);
  const int8_t* beta = views.in<int8_t>(p->beta, p->beta_offset);
  if (!views.ok()) return views.status();
  const int32_t n = p->cols;
  if (n <= 0) return SX_STATUS_SUCCESS;
  const float r = 1.0f / (float)n;
  for (int32_t row = 0; row < p->rows; ++row) {
    const float* x = input + (int64_t)row * n;
    float* y = out + (int64_t)row * n;
    float total = 0.0f;
    float squares = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      total = total + x[j];
      squares = squares + x[j] * x[j];
    }
    const float mean = total * r;
    const float var = (squares * r - mean * mean) + p->epsilon;
    const float inv = 1.0f / sqrtf(var);
    for (int32_t j = 0; j < n; ++j) {
      y[j] = ((x[j] - mean) * inv) * (1.0f + (float)gamma[j] * 0.0078125f) + (float)beta[j] * 0.0078125f;
    }
  }
  return SX_STATUS_SUCCESS;
}
