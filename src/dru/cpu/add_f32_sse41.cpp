// ADD_F32, SSE4.1: four additions per step; n is a multiple of 4.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

void sx_dru_cpu_add_f32_sse41(float* out, const float* a, const float* b, size_t n) {
  for (size_t j = 0; j < n; j += 4) _mm_storeu_ps(out + j, _mm_add_ps(_mm_loadu_ps(a + j), _mm_loadu_ps(b + j)));
}
