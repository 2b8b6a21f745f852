// NORMALIZE_I16, AVX2: sixteen features per step; input, shift and scale are
// sign-extended to 32 bits, the difference and product formed there, shifted
// right by 10 and packed to 16 bits with saturation. features % 16 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

inline __m256i widen(const int16_t* p) { return _mm256_cvtepi16_epi32(_mm_loadu_si128((const __m128i*)p)); }

inline __m256i normalize8(const int16_t* x, const int16_t* shift, const int16_t* scale) {
  return _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(widen(x), widen(shift)), widen(scale)), 10);
}

}  // namespace

void sx_dru_cpu_normalize_i16_avx2(const sx_dru_cpu_normalize_task_t* task, size_t begin, size_t end) {
  const int64_t features = task->features;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * features;
    int16_t* y = task->out + (int64_t)r * features;
    for (int64_t f = 0; f < features; f += 16) {
      const __m256i lo = normalize8(x + f, task->shift + f, task->scale + f);
      const __m256i hi = normalize8(x + f + 8, task->shift + f + 8, task->scale + f + 8);
      // The pack works within 128-bit halves: restore the feature order.
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
      _mm256_storeu_si256((__m256i*)(y + f), packed);
    }
  }
}
