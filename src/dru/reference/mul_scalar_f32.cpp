// MUL_SCALAR_F32: out[i] = a[i] * scalar.
#include "dru/reference/reference.h"

// Scales count floats by one factor read from the parameter record, not a buffer.
sx_status_t sx_dru_ref_mul_scalar_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::scalar(context, params, [](float a, float s) { return a * s; });
}
