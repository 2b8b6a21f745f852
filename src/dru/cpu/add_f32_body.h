// ADD_F32, one body for AVX2 and SSE4.1: kLanes additions per step; n is a
// multiple of kLanes.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(add_f32)(float* out, const float* a, const float* b, size_t n) {
  for (size_t j = 0; j < n; j += simd::kLanes) simd::store(out + j, simd::add(simd::load(a + j), simd::load(b + j)));
}
