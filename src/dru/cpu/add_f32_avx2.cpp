// ADD_F32, AVX2: eight additions per step; n is a multiple of 8.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_add_f32_avx2(float* out, const float* a, const float* b, size_t n) {
  for (size_t j = 0; j < n; j += 8) {
    _mm256_storeu_ps(out + j, _mm256_add_ps(_mm256_loadu_ps(a + j), _mm256_loadu_ps(b + j)));
  }
}
