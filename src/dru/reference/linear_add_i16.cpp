// LINEAR_ADD_I16: the layer result of LINEAR_I16 before saturation, added to
// the output: out[r][o] = sat16(out[r][o] + ((acc + 64) >> 7)).
#include "dru/reference/linear.h"

sx_status_t sx_dru_ref_linear_add_i16(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::linear(context, params,
                            [](int16_t previous, int32_t layer) { return sx_dru_sat16((int32_t)previous + layer); });
}
