// LSTM_I16 on the device: the fixed-point recurrent cell, one thread per
// unit, blocks of 256. With z, g, o the three gate blocks of n values:
// z = sigmoid(z), g = tanh(g), o = sigmoid(o) (Q15), the new cell state
// (Q10) written to the cell buffer, out = the hidden state. The gate buffer
// is left as the reference leaves it: the activated gates, with z then
// holding tanh of the new cell state.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe218(int n, short* out, short* gates, short* cell, short* z, short* g, short* o) {
  (void)gates;  // the three blocks come as z, g and o
  const int64_t j = sx_cuda_flat_index();
  if (j >= n) return;
  const int16_t zj = sx_dru_sigmoid_q15_with(SX_SIGMOID_TABLE, z[j]);
  const int16_t gj = sx_dru_tanh_q15_with(SX_SIGMOID_TABLE, g[j]);
  const int16_t oj = sx_dru_sigmoid_q15_with(SX_SIGMOID_TABLE, o[j]);
  const int16_t c = sx_dru_lstm_cell_q10(cell[j], zj, gj);
  const int16_t tanh_c = sx_dru_tanh_q15_with(SX_SIGMOID_TABLE, c);
  cell[j] = c;
  g[j] = gj;
  o[j] = oj;
  z[j] = tanh_c;
  out[j] = sx_dru_lstm_hidden_q10(tanh_c, oj);
}

sx_status_t sx_dru_cuda_lstm_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  short* gates = sx_dru_cuda_at<short>(p->b, p->b_offset);
  const int64_t n = p->count > 0 ? p->count : 0;
  SX_DRU_CUDA_LAUNCH(taabe218, dim3(sx_dru_cuda_ceil(n, kSxCudaBlock)), dim3(kSxCudaBlock), p->count,
                     sx_dru_cuda_at<short>(p->out, p->out_offset), gates, sx_dru_cuda_at<short>(p->a, p->a_offset),
                     gates, gates + n, gates + 2 * n);
  return SX_STATUS_SUCCESS;
}
