// GELU_I16: GELU in Q10. y = sat16((x * 1743 + 512) >> 10) is 1.702 x,
// s its table sigmoid, out = min((x * s + 16384) >> 15, 32767).
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_gelu_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<int16_t, int16_t>(context, params, [](int16_t x) { return sx_dru_gelu_i16_with(SX_SIGMOID_TABLE, x); });
}
