// LSTM_I16: the fixed-point recurrent cell, one thread per unit. With z, g,
// o the three gate blocks of n values: z = sigmoid(z), g = tanh(g),
// o = sigmoid(o) (Q15), the new cell state (Q10) written to the cell
// buffer, out = the hidden state. The gate buffer is left as the reference
// leaves it on the CPU: the activated gates, with z then holding tanh of
// the new cell state.
#include "dru/metal/kernel_prelude.h"
#include "dru/metal/kernel_tables.h"

SX_KERNEL(taabe232)(SX_SCALAR(int, n, 0), SX_BUFFER(int16_t, out, 1), SX_BUFFER(int16_t, cell, 2),
                    SX_BUFFER(int16_t, gates, 3) SX_THREAD_POSITIONS) {
  const int64_t j = sx_thread_in_grid.x;
  if (j >= n) return;
  SX_DEVICE int16_t* z = gates;
  SX_DEVICE int16_t* g = gates + n;
  SX_DEVICE int16_t* o = gates + 2 * (int64_t)n;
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
SX_LIBRARY_FUNCTION(taabe232)
