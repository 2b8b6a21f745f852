// LSTM_I16: the fixed-point recurrent cell with coupled input and forget
// gates. out = hidden state h (Q10), a = cell state c (Q10, updated for the
// caller), b = 3n gate pre-activations z | g | o (Q10, used as scratch):
//   z = sigmoid(z), g = tanh(g), o = sigmoid(o)            (Q15)
//   c = sat16(((c (32767 - z) + 2^14) >> 15) + ((z g + 2^19) >> 20))
//   h = (tanh(c) o + 2^19) >> 20
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_lstm_i16(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  sx_dru_ref::Views views(context);
  int16_t* h = views.out<int16_t>(p->out, p->out_offset);
  int16_t* c = views.inout<int16_t>(p->a, p->a_offset);
  int16_t* gates = views.scratch<int16_t>(p->b, p->b_offset);
  if (!views.ok()) return views.status();
  const int32_t n = p->count;
  if (n <= 0) return SX_STATUS_SUCCESS;
  int16_t* z = gates;
  int16_t* g = gates + n;
  int16_t* o = gates + 2 * (int64_t)n;
  for (int32_t j = 0; j < n; ++j) z[j] = sx_dru_sigmoid_q15(z[j]);
  for (int32_t j = 0; j < n; ++j) g[j] = sx_dru_tanh_q15(g[j]);
  for (int32_t j = 0; j < n; ++j) o[j] = sx_dru_sigmoid_q15(o[j]);
  for (int32_t j = 0; j < n; ++j) {
    const int32_t keep = sx_dru_asr32((int32_t)c[j] * (32767 - z[j]) + 16384, 15);
    const int32_t add = sx_dru_asr32((int32_t)z[j] * g[j] + 524288, 20);
    c[j] = sx_dru_sat16(keep + add);
  }
  for (int32_t j = 0; j < n; ++j) z[j] = sx_dru_tanh_q15(c[j]);
  for (int32_t j = 0; j < n; ++j) h[j] = (int16_t)sx_dru_asr32((int32_t)z[j] * o[j] + 524288, 20);
  return SX_STATUS_SUCCESS;
}
