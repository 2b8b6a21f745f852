// F32_TO_I16: real to Q10, saturated and truncated toward zero (NaN gives 0).
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_f32_to_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<int16_t, float>(context, params, [](float a) { return sx_dru_f32_to_q10(a); });
}
