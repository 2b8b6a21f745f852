// SIGMOID_F32: the table sigmoid of an f32 value.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

namespace sx_dru_ref {

// Shared with GELU_F32, whose argument is already scaled to Q10 units: the
// saturated ends are the table's values at the clamp ends, 32755/32767 and
// 11/32767; NaN reads as 0.
float sigmoid_of_q10_units(float c) { return sx_dru_sigmoid_units_f32_with(SX_SIGMOID_TABLE, c); }

float sigmoid_f32(float x) { return sx_dru_sigmoid_f32_with(SX_SIGMOID_TABLE, x); }

}  // namespace sx_dru_ref

sx_status_t sx_dru_ref_sigmoid_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, sx_dru_ref::sigmoid_f32);
}
