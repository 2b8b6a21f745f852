// CONCAT_F32: out row i (2 * cols elements of 32 bits) = row i of a followed
// by row i of b.
#include <string.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_concat_f32(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  sx_dru_ref::Views views(context);
  uint32_t* out = views.out<uint32_t>(p->out, p->out_offset);
  const uint32_t* a = views.in<uint32_t>(p->a, p->a_offset);
  const uint32_t* b = views.in<uint32_t>(p->b, p->b_offset);
  if (!views.ok()) return views.status();
  if (p->cols <= 0) return SX_STATUS_SUCCESS;
  for (int32_t i = 0; i < p->rows; ++i) {
    const int64_t row = (int64_t)i * p->cols;
    for (int32_t j = 0; j < p->cols; ++j) out[2 * row + j] = a[row + j];
    for (int32_t j = 0; j < p->cols; ++j) out[2 * row + p->cols + j] = b[row + j];
  }
  return SX_STATUS_SUCCESS;
}
