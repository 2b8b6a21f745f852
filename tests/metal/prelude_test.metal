// A test kernel over the kernel prelude (compiled as C++ into test_metal
// only): every thread records its positions and the results of the SIMD-group
// functions, a barrier and a threadgroup array, ten int32 per thread at
// out[10 * global index].
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(sx_test_prelude)(SX_SCALAR(int, n, 0), SX_BUFFER(int32_t, out, 1) SX_THREAD_POSITIONS) {
  SX_THREADGROUP int32_t shared[1024];
  const uint i = sx_thread_in_grid.x, local = sx_thread_in_threadgroup.x, size = sx_threads_per_threadgroup.x;
  const int32_t value = (int32_t)i;
  const int32_t active = simd_sum(1);
  const int32_t largest = simd_max(value);
  const int32_t partner = simd_shuffle_xor(value, 1);
  const int32_t first = simd_broadcast(value, 0);
  shared[local] = value;
  threadgroup_barrier(mem_flags::mem_threadgroup);
  const int32_t neighbour = shared[(local + 1) % size];
  if (i >= (uint)n) return;
  SX_DEVICE int32_t* at = out + 10 * i;
  at[0] = (int32_t)sx_simd_lane;
  at[1] = (int32_t)sx_simd_group;
  at[2] = active;
  at[3] = largest;
  at[4] = partner;
  at[5] = first;
  at[6] = neighbour;
  at[7] = (int32_t)size;
  at[8] = (int32_t)sx_threadgroup_in_grid.x;
  at[9] = (int32_t)sx_simd_width;
}
SX_LIBRARY_FUNCTION(sx_test_prelude)
