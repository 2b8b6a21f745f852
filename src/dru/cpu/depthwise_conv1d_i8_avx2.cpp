// DEPTHWISE_CONV1D_I8, AVX2: sixteen channels at a time; taps are taken in
// pairs, their int16 inputs and sign-extended weights interleaved so that one
// pairwise multiply-add gives w[t] x[t] + w[t+1] x[t+1] per channel (at most
// 2^23 in magnitude, so it never saturates). channels % 16 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_depthwise_conv1d_i8_avx2(const sx_dru_cpu_depthwise_conv_task_t* task, size_t begin,
                                         size_t end) {
  const int64_t channels = task->channels;
  const int64_t taps = task->taps;
  const __m256i zero = _mm256_setzero_si256();
  for (size_t r = begin; r < end; ++r) {
    int32_t* o = task->out + (int64_t)r * channels;
    const int16_t* x = task->input + (int64_t)r * channels;
    for (int64_t c = 0; c < channels; c += 16) {
      // Lanes of lo: channels 0-3 and 8-11; of hi: 4-7 and 12-15.
      __m256i lo = zero, hi = zero;
      for (int64_t t = 0; t < taps; t += 2) {
        const __m256i x0 = _mm256_loadu_si256((const __m256i*)(x + t * channels + c));
        const __m256i w0 = _mm256_cvtepi8_epi16(_mm_loadu_si128((const __m128i*)(task->weights + t * channels + c)));
        __m256i x1 = zero, w1 = zero;
        if (t + 1 < taps) {
          x1 = _mm256_loadu_si256((const __m256i*)(x + (t + 1) * channels + c));
          w1 = _mm256_cvtepi8_epi16(_mm_loadu_si128((const __m128i*)(task->weights + (t + 1) * channels + c)));
        }
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(w0, w1), _mm256_unpacklo_epi16(x0, x1)));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(w0, w1), _mm256_unpackhi_epi16(x0, x1)));
      }
      __m256i* o0 = (__m256i*)(o + c);
      __m256i* o1 = (__m256i*)(o + c + 8);
      _mm256_storeu_si256(o0, _mm256_add_epi32(_mm256_loadu_si256(o0), _mm256_permute2x128_si256(lo, hi, 0x20)));
      _mm256_storeu_si256(o1, _mm256_add_epi32(_mm256_loadu_si256(o1), _mm256_permute2x128_si256(lo, hi, 0x31)));
    }
  }
}
