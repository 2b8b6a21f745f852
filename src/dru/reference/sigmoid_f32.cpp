// SIGMOID_F32: the table sigmoid of an f32 value.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

namespace sx_dru_ref {

// Shared with GELU_F32, whose argument is already scaled to Q10 units: the
// saturated ends are the table's values at the clamp ends, 32755/32767 and
// 11/32767; NaN reads as 0.
float sigmoid_of_q10_units(float c) {
  if (c >= 32767.0f) return 0.9996337890625f;
  if (c <= -32768.0f) return 0.00033570360392332077f;
  return (float)sx_dru_sigmoid_q15(sx_dru_f32_to_i16_sat(c)) / 32767.0f;
}

float sigmoid_f32(float x) { return sigmoid_of_q10_units(x * 1024.0f); }

}  // namespace sx_dru_ref

sx_status_t sx_dru_ref_sigmoid_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, sx_dru_ref::sigmoid_f32);
}
