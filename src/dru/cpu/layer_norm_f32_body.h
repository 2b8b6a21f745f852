// LAYER_NORM_F32 over rows [begin, end): the statistics of four rows at a
// time (layer_norm_f32.h), then each row normalised a vector at a time with
// the reference's operations in its order.
#include "dru/cpu/cpu_kernels.h"
#include "dru/cpu/layer_norm_f32.h"

void SX_SIMD_FN(layer_norm_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const size_t n = (size_t)task->cols;
  const float* input = static_cast<const float*>(task->a);
  const int8_t* gamma = static_cast<const int8_t*>(task->b);
  const int8_t* beta = static_cast<const int8_t*>(task->c);
  float* out = static_cast<float*>(task->out);
  const simd::F eighth = simd::set(0.0078125f), one = simd::set(1.0f);
  for (size_t first = begin; first < end; first += 4) {
    const size_t count = end - first < 4 ? end - first : 4;
    float mean[4], inv[4];
    layer_norm_stats(input + first * n, n, count, task->scalar, mean, inv);
    for (size_t k = 0; k < count; ++k) {
      const float* x = input + (first + k) * n;
      float* y = out + (first + k) * n;
      const simd::F m = simd::set(mean[k]), s = simd::set(inv[k]);
      size_t j = 0;
      for (; j + simd::kLanes <= n; j += simd::kLanes) {
        const simd::F g = simd::add(one, simd::mul(simd::to_f32(simd::load_i8(gamma + j)), eighth));
        const simd::F b = simd::mul(simd::to_f32(simd::load_i8(beta + j)), eighth);
        simd::store(y + j, simd::add(simd::mul(simd::mul(simd::sub(simd::load(x + j), m), s), g), b));
      }
      for (; j < n; ++j) {
        y[j] = ((x[j] - mean[k]) * inv[k]) * (1.0f + (float)gamma[j] * 0.0078125f) + (float)beta[j] * 0.0078125f;
      }
    }
  }
}
