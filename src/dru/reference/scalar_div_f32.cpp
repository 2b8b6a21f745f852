// SCALAR_DIV_F32: out[i] = scalar / a[i].
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_scalar_div_f32(sx_dru_context_t* context, const void* params) {
  // The lambda receives the element first, so the scalar is the numerator.
  return sx_dru_ref::scalar(context, params, [](float a, float s) { return s / a; });
}
