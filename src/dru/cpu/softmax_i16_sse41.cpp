// SOFTMAX_I16, SSE4.1: eight logits per step. The distance l = min(-(x - max),
// 16383) is formed with 16-bit saturation (a gap of 32768 or more saturates
// to 16383, whose weight is the same 242 as the reference's floor); the two
// table values are fetched lane by lane, their 64-bit product rounded and
// shifted by 31 (all values are positive and below 2^31, so the unsigned
// multiplies are exact). cols % 8 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

// (a * b + 2^30) >> 31 of the even lanes and of the odd lanes, back in their
// 32-bit lanes; `sum` gets both added in 64 bits.
inline __m128i q31_products(__m128i a, __m128i b, __m128i* sum) {
  const __m128i kRound = _mm_set1_epi64x((int64_t)1 << 30);
  const __m128i even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(a, b), kRound), 31);
  const __m128i odd =
      _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32)), kRound), 31);
  if (sum != nullptr) *sum = _mm_add_epi64(*sum, _mm_add_epi64(even, odd));
  return _mm_blend_epi16(even, _mm_slli_epi64(odd, 32), 0xCC);
}

}  // namespace

void sx_dru_cpu_softmax_i16_sse41(const sx_dru_cpu_softmax_task_t* task, size_t begin, size_t end) {
  const int64_t n = task->cols;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->a + (int64_t)r * n;
    int32_t* y = task->out + (int64_t)r * n;
    __m128i m = _mm_set1_epi16(-32768);
    for (int64_t t = 0; t < n; t += 8) m = _mm_max_epi16(m, _mm_loadu_si128((const __m128i*)(x + t)));
    m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0x4E));
    m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0xB1));
    m = _mm_max_epi16(m, _mm_shufflelo_epi16(_mm_shufflehi_epi16(m, 0xB1), 0xB1));
    const __m128i top = _mm_shuffle_epi32(m, 0);

    __m128i sum = _mm_setzero_si128();
    for (int64_t t = 0; t < n; t += 8) {
      const __m128i e = _mm_subs_epi16(_mm_loadu_si128((const __m128i*)(x + t)), top);
      const __m128i l = _mm_min_epi16(_mm_subs_epi16(_mm_setzero_si128(), e), _mm_set1_epi16(16383));
      alignas(16) int16_t d[8];
      _mm_store_si128((__m128i*)d, l);
      for (int half = 0; half < 2; ++half) {
        const int16_t* q = d + 4 * half;
        const __m128i msb = _mm_setr_epi32(SX_EXP_MSB_TABLE[q[0] >> 7], SX_EXP_MSB_TABLE[q[1] >> 7],
                                           SX_EXP_MSB_TABLE[q[2] >> 7], SX_EXP_MSB_TABLE[q[3] >> 7]);
        const __m128i lsb = _mm_setr_epi32(SX_EXP_LSB_TABLE[q[0] & 127], SX_EXP_LSB_TABLE[q[1] & 127],
                                           SX_EXP_LSB_TABLE[q[2] & 127], SX_EXP_LSB_TABLE[q[3] & 127]);
        _mm_storeu_si128((__m128i*)(y + t + 4 * half), q31_products(msb, lsb, &sum));
      }
    }
    int64_t lanes[2];
    _mm_storeu_si128((__m128i*)lanes, sum);
    const int64_t k = sx_dru_softmax_scale_q31(lanes[0] + lanes[1]);
    const __m128i factor = _mm_set1_epi32((int32_t)k);
    for (int64_t t = 0; t < n; t += 4) {
      __m128i* at = (__m128i*)(y + t);
      _mm_storeu_si128(at, q31_products(_mm_loadu_si128(at), factor, nullptr));
    }
  }
}
