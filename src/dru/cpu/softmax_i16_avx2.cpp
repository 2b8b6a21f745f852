// SOFTMAX_I16, AVX2: sixteen logits per step. The distance l = min(-(x - max),
// 16383) is formed with 16-bit saturation (a gap of 32768 or more saturates
// to 16383, whose weight is the same 242 as the reference's floor); the two
// table values are gathered, their 64-bit product rounded and shifted by 31
// (all values are positive and below 2^31, so the unsigned multiplies are
// exact). cols % 16 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

// (a * b + 2^30) >> 31 of the even lanes and of the odd lanes, back in their
// 32-bit lanes; `sum` gets both added in 64 bits.
inline __m256i q31_products(__m256i a, __m256i b, __m256i* sum) {
  const __m256i kRound = _mm256_set1_epi64x((int64_t)1 << 30);
  const __m256i even = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(a, b), kRound), 31);
  const __m256i odd = _mm256_srli_epi64(
      _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), kRound), 31);
  if (sum != nullptr) *sum = _mm256_add_epi64(*sum, _mm256_add_epi64(even, odd));
  return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

inline __m256i weights8(__m128i distance, __m256i* sum) {
  const __m256i l = _mm256_cvtepi16_epi32(distance);
  const __m256i msb = _mm256_i32gather_epi32((const int*)SX_EXP_MSB_TABLE, _mm256_srli_epi32(l, 7), 4);
  const __m256i lsb = _mm256_i32gather_epi32((const int*)SX_EXP_LSB_TABLE, _mm256_and_si256(l, _mm256_set1_epi32(127)), 4);
  return q31_products(msb, lsb, sum);
}

}  // namespace

void sx_dru_cpu_softmax_i16_avx2(const sx_dru_cpu_softmax_task_t* task, size_t begin, size_t end) {
  const int64_t n = task->cols;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->a + (int64_t)r * n;
    int32_t* y = task->out + (int64_t)r * n;
    __m256i mx = _mm256_set1_epi16(-32768);
    for (int64_t t = 0; t < n; t += 16) mx = _mm256_max_epi16(mx, _mm256_loadu_si256((const __m256i*)(x + t)));
    __m128i m = _mm_max_epi16(_mm256_castsi256_si128(mx), _mm256_extracti128_si256(mx, 1));
    m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0x4E));
    m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0xB1));
    m = _mm_max_epi16(m, _mm_shufflelo_epi16(_mm_shufflehi_epi16(m, 0xB1), 0xB1));
    const __m256i top = _mm256_broadcastw_epi16(m);

    __m256i sum = _mm256_setzero_si256();
    for (int64_t t = 0; t < n; t += 16) {
      const __m256i e = _mm256_subs_epi16(_mm256_loadu_si256((const __m256i*)(x + t)), top);
      const __m256i l = _mm256_min_epi16(_mm256_subs_epi16(_mm256_setzero_si256(), e), _mm256_set1_epi16(16383));
      _mm256_storeu_si256((__m256i*)(y + t), weights8(_mm256_castsi256_si128(l), &sum));
      _mm256_storeu_si256((__m256i*)(y + t + 8), weights8(_mm256_extracti128_si256(l, 1), &sum));
    }
    int64_t lanes[4];
    _mm256_storeu_si256((__m256i*)lanes, sum);
    const int64_t k = sx_dru_softmax_scale_q31(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
    const __m256i factor = _mm256_set1_epi32((int32_t)k);
    for (int64_t t = 0; t < n; t += 8) {
      __m256i* at = (__m256i*)(y + t);
      _mm256_storeu_si256(at, q31_products(_mm256_loadu_si256(at), factor, nullptr));
    }
  }
}
