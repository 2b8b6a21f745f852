// ADD_BIAS_I32: out[i][j] = a[i][j] + b[j] * 1024, a Q7 bias brought to Q17;
// the sum wraps around in 32 bits.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_add_bias_i32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::broadcast_row<int32_t, int32_t, int8_t>(
      context, params, [](int32_t a, int8_t b) { return sx_dru_wrap_add(a, (int32_t)b * 1024); });
}
