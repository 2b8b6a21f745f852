// LINEAR_ADD_I16 on the CPU: out[r][o] = sat16(out[r][o] + ((acc + 64) >> 7))
// with acc as for LINEAR_I16. Task split and kernel choice: see linear.h.
#include "dru/cpu/linear.h"

sx_status_t sx_dru_cpu_linear_add_i16(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_linear<true>(device, params);
}
