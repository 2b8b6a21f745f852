// I8_TO_F32: out[i] = a[i] * 0.0078125 (Q7 to real).
#include "dru/arith.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_i8_to_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, int8_t>(context, params, [](int8_t a) { return sx_dru_q7_to_f32(a); });
}
