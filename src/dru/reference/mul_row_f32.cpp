// MUL_ROW_F32: out[i][j] = a[i][j] * b[j].
#include "dru/reference/reference.h"

// Scales each column by its own factor, reusing the cols values of b for every row.
sx_status_t sx_dru_ref_mul_row_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::broadcast_row<float, float, float>(context, params, [](float a, float b) { return a * b; });
}
