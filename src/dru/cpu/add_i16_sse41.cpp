// ADD_I16, SSE4.1: eight saturating additions per step; n is a multiple of 8.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_add_i16_sse41(int16_t* out, const int16_t* a, const int16_t* b, size_t n) {
  for (size_t j = 0; j < n; j += 8) {
    const __m128i x = _mm_loadu_si128((const __m128i*)(a + j));
    const __m128i y = _mm_loadu_si128((const __m128i*)(b + j));
    _mm_storeu_si128((__m128i*)(out + j), _mm_adds_epi16(x, y));
  }
}
