// NORMALIZE_I16, one body for AVX2 and SSE4.1: kLanes16 features per step;
// input, shift and scale are sign-extended to 32 bits, the difference and
// product formed there, shifted right by 10 and narrowed to 16 bits with
// saturation. features % kLanes16 == 0.
#include "dru/cpu/cpu_kernels.h"

namespace {

inline simd::I normalize_lanes(const int16_t* x, const int16_t* shift, const int16_t* scale) {
  using namespace simd;
  return sra<10>(mul(sub(load_i16(x), load_i16(shift)), load_i16(scale)));
}

}  // namespace

void SX_SIMD_FN(normalize_i16)(const sx_dru_cpu_normalize_task_t* task, size_t begin, size_t end) {
  const int64_t features = task->features;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * features;
    int16_t* y = task->out + (int64_t)r * features;
    for (int64_t f = 0; f < features; f += simd::kLanes16) {
      const int64_t g = f + simd::kLanes;
      const simd::I lo = normalize_lanes(x + f, task->shift + f, task->scale + f);
      const simd::I hi = normalize_lanes(x + g, task->shift + g, task->scale + g);
      simd::store16(y + f, simd::narrow16(lo, hi));
    }
  }
}
