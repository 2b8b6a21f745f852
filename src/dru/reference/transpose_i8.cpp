// TRANSPOSE_I8: per batch, a rows x cols int8 matrix in, its cols x rows
// transpose out: out[b][j][k] = input[b][k][j].
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_transpose_i8(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_transpose_params_t*>(params);
  sx_dru_ref::Views views(context);
  int8_t* out = views.out<int8_t>(p->out, p->out_offset);
  const int8_t* input = views.in<int8_t>(p->input, p->input_offset);
  if (!views.ok()) return views.status();
  if (p->rows <= 0 || p->cols <= 0) return SX_STATUS_SUCCESS;
  const int64_t matrix = (int64_t)p->rows * p->cols;
  for (int32_t b = 0; b < p->batch; ++b) {
    const int8_t* in_b = input + b * matrix;
    int8_t* out_b = out + b * matrix;
    for (int32_t k = 0; k < p->rows; ++k) {
      for (int32_t j = 0; j < p->cols; ++j) out_b[(int64_t)j * p->rows + k] = in_b[(int64_t)k * p->cols + j];
    }
  }
  return SX_STATUS_SUCCESS;
}
