// LINEAR_I16: out[r][o] = sat16((bias[o] * 1024 + sum_c w[o][c] input[r][c]
// + 64) >> 7); see dru/metal/linear_kernel.h.
#include "dru/metal/linear_kernel.h"

SX_KERNEL(taabe252)(SX_METAL_LINEAR_ARGUMENTS) {
                    sx_metal_linear(false, out_features, in_features, out, input, weights, bias, sx_threadgroup_in_grid,
                    sx_thread_in_threadgroup, sx_threads_per_threadgroup);
}
SX_LIBRARY_FUNCTION(taabe252)
