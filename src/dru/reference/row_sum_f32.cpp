// ROW_SUM_F32: out[i] = the f32 sum of row i, added from left to right
// starting at 0.
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_row_sum_f32(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  sx_dru_ref::Views views(context);
  float* out = views.out<float>(p->out, p->out_offset);
  const float* a = views.in<float>(p->a, p->a_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->rows; ++i) {
    const float* row = a + (int64_t)i * p->cols;
    float sum = 0.0f;
    for (int32_t j = 0; j < p->cols; ++j) sum = sum + row[j];
    out[i] = sum;
  }
  return SX_STATUS_SUCCESS;
}
