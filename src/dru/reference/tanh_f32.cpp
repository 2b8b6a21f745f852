// TANH_F32: the table tanh of an f32 value; the saturated ends are the
// table's values at the clamp ends, 32742/32767 and -32746/32767.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_tanh_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float x) { return sx_dru_tanh_f32_with(SX_SIGMOID_TABLE, x); });
}
