// ADD_I16: out[i] = sat16(a[i] + b[i]), the sum in 32 bits.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_add_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::elementwise<int16_t, int16_t>(
      context, params, [](int16_t a, int16_t b) { return sx_dru_sat16((int32_t)a + (int32_t)b); });
}
