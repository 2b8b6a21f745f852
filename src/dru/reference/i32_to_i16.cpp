// I32_TO_I16: Q17 to Q10, sat16((a[i] + 64) >> 7).
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

// Narrows by the formula above, halves rounding up: 192 gives 2, -192 gives -1.
sx_status_t sx_dru_ref_i32_to_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<int16_t, int32_t>(context, params, [](int32_t a) { return sx_dru_q17_to_q10(a); });
}
