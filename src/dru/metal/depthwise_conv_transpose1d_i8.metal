// DEPTHWISE_CONV_TRANSPOSE1D_I8: out[i * stride + t][c] += w[t][c] *
// input[i][c], 32-bit sums that wrap around; the output is read, added to
// and written, as the reference does. With q = kernel / stride taps per
// phase, output row g * stride + p (group g, phase p) gathers
// w[j * stride + p] * input[g - j] for j < q, so each output element has
// one thread.
//
// Threadgroups of (SIMD width, h, 1): thread row y of threadgroup x handles
// group x h + y (of frames + q - 1), h being the threadgroup's height, its
// lanes across the channels in steps of the threadgroup's width. The
// encoder declines a kernel that is not a multiple of the stride before
// anything runs.
#include "dru/metal/kernel_prelude.h"

SX_KERNEL(taabe158)(SX_SCALAR(int, frames, 0), SX_SCALAR(int, channels, 1), SX_SCALAR(int, per_phase, 2),
                    SX_SCALAR(int, stride, 3), SX_BUFFER(int32_t, out, 4), SX_BUFFER(const int8_t, weights, 5),
                    SX_BUFFER(const int16_t, input, 6) SX_THREAD_POSITIONS) {
  const uint3 local = sx_thread_in_threadgroup, size = sx_threads_per_threadgroup;
  const int64_t g = (int64_t)sx_threadgroup_in_grid.x * size.y + local.y;
  if (g >= (int64_t)frames + per_phase - 1) return;
  for (int64_t c = local.x; c < channels; c += size.x) {
    for (int64_t phase = 0; phase < stride; ++phase) {
      SX_DEVICE int32_t* o = out + (g * stride + phase) * channels + c;
      uint32_t acc = (uint32_t)*o;
      for (int64_t j = 0; j < per_phase; ++j) {
        const int64_t frame = g - j;
        if (frame < 0 || frame >= frames) continue;
        acc += (uint32_t)((int32_t)weights[(j * stride + phase) * channels + c] * (int32_t)input[frame * channels + c]);
      }
      *o = (int32_t)acc;
    }
  }
}
SX_LIBRARY_FUNCTION(taabe158)
