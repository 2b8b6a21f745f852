// SOFTMAX_I16: per row of Q10 logits, Q31 probabilities:
// p[t] = e^((x[t] - max) / 1024) from the exponential tables, k = 2^62 /
// sum(p) clamped to 32 bits, out[t] = sat32((p[t] k + 2^30) >> 31). The
// maximum and the 64-bit sum are exact in any order, so the results are
// the reference's bit for bit.
//
// One threadgroup per row (the row is its x position), its threads striding
// over the row. The threadgroup's maximum and sum meet in a tree over
// threadgroup memory, one slot per thread, which serves every threadgroup
// size and SIMD width alike.
#include "dru/metal/kernel_prelude.h"
#include "dru/metal/kernel_tables.h"

// The most threads of a softmax threadgroup: Metal's limit per threadgroup
// (the encoder never asks for more).
#define SX_METAL_SOFTMAX_THREADS 1024

struct SxMetalMax {
  static int32_t combine(int32_t a, int32_t b) { return a > b ? a : b; }
};
struct SxMetalSum {
  static int64_t combine(int64_t a, int64_t b) { return a + b; }
};

// Every thread's v combined over the threadgroup's `threads` threads, for
// every thread (`slots` holds one value per thread). Every thread calls it:
// it holds barriers.
template <typename Op, typename T, typename Slots>
static inline T sx_metal_threadgroup_reduce(Slots slots, T v, uint local, uint threads) {
  slots[local] = v;
  threadgroup_barrier(mem_flags::mem_threadgroup);
  uint span = 1;
  while (span < threads) span <<= 1;
  for (span >>= 1; span > 0; span >>= 1) {
    if (local < span && local + span < threads) slots[local] = Op::combine(slots[local], slots[local + span]);
    threadgroup_barrier(mem_flags::mem_threadgroup);
  }
  const T all = slots[0];
  threadgroup_barrier(mem_flags::mem_threadgroup);  // the slots may be written again next
  return all;
}

SX_KERNEL(taabe199)(SX_SCALAR(int, cols, 0), SX_BUFFER(int32_t, out, 1),
                    SX_BUFFER(const int16_t, a, 2) SX_THREAD_POSITIONS) {
  SX_THREADGROUP int32_t maxima[SX_METAL_SOFTMAX_THREADS];
  SX_THREADGROUP int64_t sums[SX_METAL_SOFTMAX_THREADS];
  const uint local = sx_thread_in_threadgroup.x, threads = sx_threads_per_threadgroup.x;
  if (cols <= 0) return;  // the same for the whole threadgroup
  SX_DEVICE const int16_t* x = a + (int64_t)sx_threadgroup_in_grid.x * cols;
  SX_DEVICE int32_t* y = out + (int64_t)sx_threadgroup_in_grid.x * cols;
  int32_t mx = -32768;
  for (int64_t t = local; t < cols; t += threads) mx = x[t] > mx ? x[t] : mx;
  mx = sx_metal_threadgroup_reduce<SxMetalMax>(maxima, mx, local, threads);
  int64_t sum = 0;
  for (int64_t t = local; t < cols; t += threads) {
    sum += sx_dru_softmax_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, x[t] - mx);
  }
  sum = sx_metal_threadgroup_reduce<SxMetalSum>(sums, sum, local, threads);
  const int64_t k = sx_dru_softmax_scale_q31(sum);
  for (int64_t t = local; t < cols; t += threads) {
    y[t] = sx_dru_softmax_out_q31(sx_dru_softmax_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, x[t] - mx), k);
  }
}
SX_LIBRARY_FUNCTION(taabe199)
