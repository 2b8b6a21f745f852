// ADD_I16, AVX2: sixteen saturating additions per step; n is a multiple of 16.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_add_i16_avx2(int16_t* out, const int16_t* a, const int16_t* b, size_t n) {
  for (size_t j = 0; j < n; j += 16) {
    const __m256i x = _mm256_loadu_si256((const __m256i*)(a + j));
    const __m256i y = _mm256_loadu_si256((const __m256i*)(b + j));
    _mm256_storeu_si256((__m256i*)(out + j), _mm256_adds_epi16(x, y));
  }
}
