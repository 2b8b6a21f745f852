// DEPTHWISE_CONV1D_I8, SSE4.1: eight channels at a time; taps are taken in
// pairs, their int16 inputs and sign-extended weights interleaved so that one
// pairwise multiply-add gives w[t] x[t] + w[t+1] x[t+1] per channel.
// channels % 8 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_depthwise_conv1d_i8_sse41(const sx_dru_cpu_depthwise_conv_task_t* task, size_t begin,
                                          size_t end) {
  const int64_t channels = task->channels;
  const int64_t taps = task->taps;
  const __m128i zero = _mm_setzero_si128();
  for (size_t r = begin; r < end; ++r) {
    int32_t* o = task->out + (int64_t)r * channels;
    const int16_t* x = task->input + (int64_t)r * channels;
    for (int64_t c = 0; c < channels; c += 8) {
      __m128i lo = zero, hi = zero;  // channels 0-3 and 4-7
      for (int64_t t = 0; t < taps; t += 2) {
        const __m128i x0 = _mm_loadu_si128((const __m128i*)(x + t * channels + c));
        const __m128i w0 = _mm_cvtepi8_epi16(_mm_loadl_epi64((const __m128i*)(task->weights + t * channels + c)));
        __m128i x1 = zero, w1 = zero;
        if (t + 1 < taps) {
          x1 = _mm_loadu_si128((const __m128i*)(x + (t + 1) * channels + c));
          w1 = _mm_cvtepi8_epi16(_mm_loadl_epi64((const __m128i*)(task->weights + (t + 1) * channels + c)));
        }
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(w0, w1), _mm_unpacklo_epi16(x0, x1)));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(w0, w1), _mm_unpackhi_epi16(x0, x1)));
      }
      __m128i* o0 = (__m128i*)(o + c);
      __m128i* o1 = (__m128i*)(o + c + 4);
      _mm_storeu_si128(o0, _mm_add_epi32(_mm_loadu_si128(o0), lo));
      _mm_storeu_si128(o1, _mm_add_epi32(_mm_loadu_si128(o1), hi));
    }
  }
}
