// ADD_I16, one body for AVX2 and SSE4.1: kLanes16 saturating additions per
// step; n is a multiple of kLanes16.
#include "dru/cpu/cpu_kernels.h"

void SX_SIMD_FN(add_i16)(int16_t* out, const int16_t* a, const int16_t* b, size_t n) {
  for (size_t j = 0; j < n; j += simd::kLanes16) {
    simd::store16(out + j, simd::adds16(simd::load16(a + j), simd::load16(b + j)));
  }
}
