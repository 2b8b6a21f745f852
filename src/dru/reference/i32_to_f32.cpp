// I32_TO_F32: out[i] = a[i] converted to the nearest f32.
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_i32_to_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, int32_t>(context, params, [](int32_t a) { return (float)a; });
}
