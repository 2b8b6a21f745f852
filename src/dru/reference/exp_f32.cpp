// EXP_F32: out[i] = e^a[i], the single-precision exponential.
#include <math.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_exp_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float a) { return expf(a); });
}
