// GELU_F32: out = x * sigmoid(1.702 x) with the table sigmoid, the argument
// formed as (x * 1.702) * 1024 in f32.
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_gelu_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float x) {
    const float c = (x * 1.702f) * 1024.0f;
    return x * sx_dru_ref::sigmoid_of_q10_units(c);
  });
}
