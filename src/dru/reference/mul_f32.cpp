// MUL_F32: out[i] = a[i] * b[i].
#include "dru/reference/reference.h"

// Multiplies count pairs in index order; a count of zero writes nothing.
sx_status_t sx_dru_ref_mul_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::elementwise<float, float>(context, params, [](float a, float b) { return a * b; });
}
