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
  sx_dru_tanh_q15_array(n, g, g);
  for (int32_t j = 0; j < n; ++j) o[j] = sx_dru_sigmoid_q15(o[j]);
  for (int32_t j = 0; j < n; ++j) c[j] = sx_dru_lstm_cell_q10(c[j], z[j], g[j]);
  sx_dru_tanh_q15_array(n, c, z);
  for (int32_t j = 0; j < n; ++j) h[j] = sx_dru_lstm_hidden_q10(z[j], o[j]);
  return SX_STATUS_SUCCESS;
}
