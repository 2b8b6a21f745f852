// LINEAR_I16: acc = bias[o] * 1024 + sum over c of weights[o][c] *
// input[r][c] (Q17, 32-bit sums that wrap around), out[r][o] =
// sat16((acc + 64) >> 7).
#include "dru/reference/linear.h"

sx_status_t sx_dru_ref_linear_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::linear(context, params, [](int16_t previous, int32_t layer) { return sx_dru_sat16(layer); });
}
