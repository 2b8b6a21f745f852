// CONV1D_I8, AVX2: two rows by four outputs at a time, the dot products over
// K in steps of 16 by pairwise multiply-add of sign-extended weights with the
// int16 inputs (eight accumulators); a share's odd last row goes alone.
// K % 16 == 0 and out_channels % 4 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

// The four lane sums of a0..a3, in order.
__m128i sum4(__m256i a0, __m256i a1, __m256i a2, __m256i a3) {
  // hadd pairs neighbours only within each 128-bit half, so two rounds leave the low-half sums of
  // a0..a3, in order, in the low half of s and their high-half sums in the high half. Adding the
  // halves completes each total.
  const __m256i s = _mm256_hadd_epi32(_mm256_hadd_epi32(a0, a1), _mm256_hadd_epi32(a2, a3));
  return _mm_add_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
}

// Loads exactly 16 weights, with no alignment needed, and widens them because the multiply-add
// takes int16 pairs.
__m256i weights16(const int8_t* w) { return _mm256_cvtepi8_epi16(_mm_loadu_si128((const __m128i*)w)); }

}  // namespace

void sx_dru_cpu_conv1d_i8_avx2(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end) {
  // K is the length of one output's dot product. Row r reads K inputs from r * in, so neighbouring
  // rows overlap when taps > 1: with 3 taps of 16 channels K is 48, and row 2 reads values 32 to
  // 79.
  const int64_t k = (int64_t)task->taps * task->in_channels;
  const int64_t in = task->in_channels;
  const int64_t outs = task->out_channels;
  size_t r = begin;
  for (; r + 2 <= end; r += 2) {
    const int16_t* x0 = task->input + (int64_t)r * in;
    const int16_t* x1 = x0 + in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0; o < outs; o += 4) {
      // Each output's K weights are contiguous, so outputs o to o + 3 start K apart.
      const int8_t* w = task->weights + o * k;
      __m256i a00 = _mm256_setzero_si256(), a01 = a00, a02 = a00, a03 = a00;
      __m256i a10 = a00, a11 = a00, a12 = a00, a13 = a00;
      // A K that is no multiple of 16 would make the last step take in values beyond the dot
      // product.
      for (int64_t j = 0; j < k; j += 16) {
        const __m256i v0 = _mm256_loadu_si256((const __m256i*)(x0 + j));
        const __m256i v1 = _mm256_loadu_si256((const __m256i*)(x1 + j));
        const __m256i w0 = weights16(w + j), w1 = weights16(w + k + j);
        const __m256i w2 = weights16(w + 2 * k + j), w3 = weights16(w + 3 * k + j);
        // A lane gains two products, at most 2 * 128 * 32768 = 2^23 in magnitude, so the pair fits
        // int32; the running sums wrap.
        a00 = _mm256_add_epi32(a00, _mm256_madd_epi16(w0, v0));
        a01 = _mm256_add_epi32(a01, _mm256_madd_epi16(w1, v0));
        a02 = _mm256_add_epi32(a02, _mm256_madd_epi16(w2, v0));
        a03 = _mm256_add_epi32(a03, _mm256_madd_epi16(w3, v0));
        a10 = _mm256_add_epi32(a10, _mm256_madd_epi16(w0, v1));
        a11 = _mm256_add_epi32(a11, _mm256_madd_epi16(w1, v1));
        a12 = _mm256_add_epi32(a12, _mm256_madd_epi16(w2, v1));
        a13 = _mm256_add_epi32(a13, _mm256_madd_epi16(w3, v1));
      }
      _mm_storeu_si128((__m128i*)(y + o), sum4(a00, a01, a02, a03));
      _mm_storeu_si128((__m128i*)(y + outs + o), sum4(a10, a11, a12, a13));
    }
  }
  // At most one row is left here, and none when the share is empty or even.
  if (r < end) {
    const int16_t* x0 = task->input + (int64_t)r * in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0; o < outs; o += 4) {
      const int8_t* w = task->weights + o * k;
      __m256i a0 = _mm256_setzero_si256(), a1 = a0, a2 = a0, a3 = a0;
      for (int64_t j = 0; j < k; j += 16) {
        const __m256i v0 = _mm256_loadu_si256((const __m256i*)(x0 + j));
        a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(weights16(w + j), v0));
        a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(weights16(w + k + j), v0));
        a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(weights16(w + 2 * k + j), v0));
        a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(weights16(w + 3 * k + j), v0));
      }
      _mm_storeu_si128((__m128i*)(y + o), sum4(a0, a1, a2, a3));
    }
  }
}
