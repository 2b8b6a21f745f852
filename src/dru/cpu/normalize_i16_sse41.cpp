// NORMALIZE_I16, SSE4.1: eight features per step; input, shift and scale are
// sign-extended to 32 bits, the difference and product formed there, shifted
// right by 10 and packed to 16 bits with saturation. features % 8 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

inline __m128i widen(const int16_t* p) { return _mm_cvtepi16_epi32(_mm_loadl_epi64((const __m128i*)p)); }

inline __m128i normalize4(const int16_t* x, const int16_t* shift, const int16_t* scale) {
  return _mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(widen(x), widen(shift)), widen(scale)), 10);
}

}  // namespace

void sx_dru_cpu_normalize_i16_sse41(const sx_dru_cpu_normalize_task_t* task, size_t begin, size_t end) {
  const int64_t features = task->features;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * features;
    int16_t* y = task->out + (int64_t)r * features;
    for (int64_t f = 0; f < features; f += 8) {
      const __m128i lo = normalize4(x + f, task->shift + f, task->scale + f);
      const __m128i hi = normalize4(x + f + 4, task->shift + f + 4, task->scale + f + 4);
      _mm_storeu_si128((__m128i*)(y + f), _mm_packs_epi32(lo, hi));
    }
  }
}
