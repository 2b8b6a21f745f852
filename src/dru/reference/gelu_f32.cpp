// GELU_F32: out = x * sigmoid(1.702 x) with the table sigmoid, the argument
// formed as (x * 1.702) * 1024 in f32.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_gelu_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float x) { return sx_dru_gelu_f32_with(SX_SIGMOID_TABLE, x); });
}
