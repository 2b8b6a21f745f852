// SOFTMAX_I16: per row of Q10 logits, Q31 probabilities:
//   p[t] = e^((x[t] - max) / 1024) from the exponential tables (242 for
//   every distance of 16383 or more), k = 2^62 / sum(p) clamped to 32 bits,
//   out[t] = sat32((p[t] k + 2^30) >> 31).
// An empty row has nothing to normalise and writes nothing.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_softmax_i16(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  sx_dru_ref::Views views(context);
  int32_t* out = views.out<int32_t>(p->out, p->out_offset);
  const int16_t* a = views.in<int16_t>(p->a, p->a_offset);
  if (!views.ok()) return views.status();
  const int32_t n = p->cols;
  if (n <= 0) return SX_STATUS_SUCCESS;
  for (int32_t r = 0; r < p->rows; ++r) {
    const int16_t* x = a + (int64_t)r * n;
    int32_t* y = out + (int64_t)r * n;
    int32_t mx = -32768;
    for (int32_t t = 0; t < n; ++t) mx = x[t] > mx ? x[t] : mx;
    int64_t sum = 0;
    for (int32_t t = 0; t < n; ++t) sum += sx_dru_softmax_exp_q31(x[t] - mx);
    const int64_t k = sx_dru_softmax_scale_q31(sum);
    for (int32_t t = 0; t < n; ++t) y[t] = sx_dru_softmax_out_q31(sx_dru_softmax_exp_q31(x[t] - mx), k);
  }
  return SX_STATUS_SUCCESS;
}
