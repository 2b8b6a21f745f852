// DEPTHWISE_CONV1D_I8, one body for AVX2 and SSE4.1: kLanes16 channels at a
// time; taps are taken in pairs, their int16 inputs and sign-extended
// weights interleaved so that one pairwise multiply-add gives w[t] x[t] +
// w[t+1] x[t+1] per channel (at most 2^23 in magnitude, so it never
// saturates). channels % kLanes16 == 0.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(depthwise_conv1d_i8)(const sx_dru_cpu_depthwise_conv_task_t* task, size_t begin, size_t end) {
  using namespace simd;
  const int64_t channels = task->channels;
  const int64_t taps = task->taps;
  const I zero = set(0);
  for (size_t r = begin; r < end; ++r) {
    int32_t* o = task->out + (int64_t)r * channels;
    const int16_t* x = task->input + (int64_t)r * channels;
    for (int64_t c = 0; c < channels; c += kLanes16) {
      I lo = zero, hi = zero;  // the products of unpacklo16 and unpackhi16
      for (int64_t t = 0; t < taps; t += 2) {
        const I x0 = load16(x + t * channels + c);
        const I w0 = widen8(task->weights + t * channels + c);
        I x1 = zero, w1 = zero;
        if (t + 1 < taps) {
          x1 = load16(x + (t + 1) * channels + c);
          w1 = widen8(task->weights + (t + 1) * channels + c);
        }
        lo = add(lo, madd16(unpacklo16(w0, w1), unpacklo16(x0, x1)));
        hi = add(hi, madd16(unpackhi16(w0, w1), unpackhi16(x0, x1)));
      }
      store(o + c, add(load(o + c), in_order_lo(lo, hi)));
      store(o + c + kLanes, add(load(o + c + kLanes), in_order_hi(lo, hi)));
    }
  }
}
