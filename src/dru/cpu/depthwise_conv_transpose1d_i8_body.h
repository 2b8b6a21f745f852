// DEPTHWISE_CONV_TRANSPOSE1D_I8, one body for AVX2 and SSE4.1: per block,
// phases four at a time and kLanes16 channels at a time; contributing frames
// are taken in pairs, their inputs and the matching weight rows interleaved
// so that one pairwise multiply-add per phase adds two frames, each input
// pair loaded once for the four phases. channels % kLanes16 == 0.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(depthwise_conv_transpose1d_i8)(const sx_dru_cpu_conv_transpose_task_t* task, size_t begin,
                                               size_t end) {
  using namespace simd;
  const int64_t channels = task->channels;
  const int64_t stride = task->stride;
  const int64_t taps_per_phase = task->kernel / stride;
  const I zero = set(0);
  for (size_t block = begin; block < end; ++block) {
    const int64_t m = (int64_t)block;
    const int64_t j_begin = m - task->frames + 1 > 0 ? m - task->frames + 1 : 0;
    const int64_t j_end = taps_per_phase < m + 1 ? taps_per_phase : m + 1;
    for (int64_t p0 = 0; p0 < stride; p0 += 4) {
      const int phases = stride - p0 < 4 ? (int)(stride - p0) : 4;
      for (int64_t c = 0; c < channels; c += kLanes16) {
        // The products of unpacklo16 and unpackhi16, per phase.
        I lo[4] = {zero, zero, zero, zero}, hi[4] = {zero, zero, zero, zero};
        for (int64_t j = j_begin; j < j_end; j += 2) {
          const bool pair = j + 1 < j_end;
          const I x0 = load16(task->input + (m - j) * channels + c);
          const I x1 = pair ? load16(task->input + (m - j - 1) * channels + c) : zero;
          const I xl = unpacklo16(x0, x1), xh = unpackhi16(x0, x1);
          for (int q = 0; q < phases; ++q) {
            const int8_t* w = task->weights + (p0 + q + j * stride) * channels + c;
            const I w0 = widen8(w);
            const I w1 = pair ? widen8(w + stride * channels) : zero;
            lo[q] = add(lo[q], madd16(unpacklo16(w0, w1), xl));
            hi[q] = add(hi[q], madd16(unpackhi16(w0, w1), xh));
          }
        }
        for (int q = 0; q < phases; ++q) {
          int32_t* o = task->out + (m * stride + p0 + q) * channels + c;
          store(o, add(load(o), in_order_lo(lo[q], hi[q])));
          store(o + kLanes, add(load(o + kLanes), in_order_hi(lo[q], hi[q])));
        }
      }
    }
  }
}
