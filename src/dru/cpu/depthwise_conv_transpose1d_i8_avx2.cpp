// DEPTHWISE_CONV_TRANSPOSE1D_I8, AVX2: per block, phases four at a time and
// sixteen channels at a time; contributing frames are taken in pairs, their
// inputs and the matching weight rows interleaved so that one pairwise
// multiply-add per phase adds two frames, each input pair loaded once for
// the four phases. channels % 16 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

__m256i weights16(const int8_t* w) { return _mm256_cvtepi8_epi16(_mm_loadu_si128((const __m128i*)w)); }

}  // namespace

void sx_dru_cpu_depthwise_conv_transpose1d_i8_avx2(const sx_dru_cpu_conv_transpose_task_t* task, size_t begin,
                                                   size_t end) {
  const int64_t channels = task->channels;
  const int64_t stride = task->stride;
  const int64_t taps_per_phase = task->kernel / stride;
  const __m256i zero = _mm256_setzero_si256();
  for (size_t block = begin; block < end; ++block) {
    const int64_t m = (int64_t)block;
    const int64_t j_begin = m - task->frames + 1 > 0 ? m - task->frames + 1 : 0;
    const int64_t j_end = taps_per_phase < m + 1 ? taps_per_phase : m + 1;
    for (int64_t p0 = 0; p0 < stride; p0 += 4) {
      const int phases = stride - p0 < 4 ? (int)(stride - p0) : 4;
      for (int64_t c = 0; c < channels; c += 16) {
        // Lanes of lo: channels 0-3 and 8-11; of hi: 4-7 and 12-15.
        __m256i lo[4] = {zero, zero, zero, zero}, hi[4] = {zero, zero, zero, zero};
        for (int64_t j = j_begin; j < j_end; j += 2) {
          const bool pair = j + 1 < j_end;
          const __m256i x0 = _mm256_loadu_si256((const __m256i*)(task->input + (m - j) * channels + c));
          const __m256i x1 =
              pair ? _mm256_loadu_si256((const __m256i*)(task->input + (m - j - 1) * channels + c)) : zero;
          const __m256i xl = _mm256_unpacklo_epi16(x0, x1), xh = _mm256_unpackhi_epi16(x0, x1);
          for (int q = 0; q < phases; ++q) {
            const int8_t* w = task->weights + (p0 + q + j * stride) * channels + c;
            const __m256i w0 = weights16(w);
            const __m256i w1 = pair ? weights16(w + stride * channels) : zero;
            lo[q] = _mm256_add_epi32(lo[q], _mm256_madd_epi16(_mm256_unpacklo_epi16(w0, w1), xl));
            hi[q] = _mm256_add_epi32(hi[q], _mm256_madd_epi16(_mm256_unpackhi_epi16(w0, w1), xh));
          }
        }
        for (int q = 0; q < phases; ++q) {
          int32_t* o = task->out + (m * stride + p0 + q) * channels + c;
          __m256i* o0 = (__m256i*)o;
          __m256i* o1 = (__m256i*)(o + 8);
          _mm256_storeu_si256(o0,
                              _mm256_add_epi32(_mm256_loadu_si256(o0), _mm256_permute2x128_si256(lo[q], hi[q], 0x20)));
          _mm256_storeu_si256(o1,
                              _mm256_add_epi32(_mm256_loadu_si256(o1), _mm256_permute2x128_si256(lo[q], hi[q], 0x31)));
        }
      }
    }
  }
}
