// RELU_F32: out[i] = the larger of a[i] and 0; NaN gives 0.
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_relu_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float a) { return a > 0.0f ? a : 0.0f; });
}
