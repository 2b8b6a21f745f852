// LINEAR_I16 on the CPU: out[r][o] = sat16((acc + 64) >> 7) with
// acc = bias[o] * 1024 + sum over c of w[o][c] * x[r][c], 32-bit wrap-around.
// Task split and kernel choice: see linear.h.
#include "dru/cpu/linear.h"

sx_status_t sx_dru_cpu_linear_i16(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_linear<false>(device, params);
}
