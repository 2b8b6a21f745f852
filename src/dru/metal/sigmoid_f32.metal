// SIGMOID_F32: out[i] = the table sigmoid of a[i], one thread per element.
#include "dru/metal/kernel_prelude.h"
#include "dru/metal/kernel_tables.h"

SX_KERNEL(taabe133)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1), SX_BUFFER(const float, a, 2) SX_THREAD_POSITIONS) {
  const uint i = sx_thread_in_grid.x;
  if (i < (uint)n) out[i] = sx_dru_sigmoid_f32_with(SX_SIGMOID_TABLE, a[i]);
}
SX_LIBRARY_FUNCTION(taabe133)
