// REVERSE_ROWS: out[i][cols-1-j] = a[i][j], 32-bit elements copied as they
// are. out and a must not share memory.
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_reverse_rows(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  sx_dru_ref::Views views(context);
  uint32_t* out = views.out<uint32_t>(p->out, p->out_offset);
  const uint32_t* a = views.in<uint32_t>(p->a, p->a_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->rows; ++i) {
    const int64_t row = (int64_t)i * p->cols;
    for (int32_t j = 0; j < p->cols; ++j) out[row + p->cols - 1 - j] = a[row + j];
  }
  return SX_STATUS_SUCCESS;
}
