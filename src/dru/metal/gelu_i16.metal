// GELU_I16: the Q10 GELU of a[i] through the table sigmoid, one thread per
// element.
#include "dru/metal/kernel_prelude.h"
#include "dru/metal/kernel_tables.h"

SX_KERNEL(taabe189)(SX_SCALAR(int, n, 0), SX_BUFFER(int16_t, out, 1),
                    SX_BUFFER(const int16_t, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_gelu_i16_with(SX_SIGMOID_TABLE, a[i]);
}
SX_LIBRARY_FUNCTION(taabe189)
