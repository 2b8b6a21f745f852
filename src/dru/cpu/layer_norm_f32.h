// LAYER_NORM_F32's row statistics, shared by its kernels: the sums of a row
// and of its squares run in index order exactly as in the reference (one
// chain per row), four rows side by side so that their chains overlap.
#ifndef SX_DRU_CPU_LAYER_NORM_F32_H
#define SX_DRU_CPU_LAYER_NORM_F32_H

#include <math.h>
#include <stddef.h>

namespace {

// mean[k] and inv[k] = 1 / sqrt(var) of `count` (1 to 4) consecutive rows
// of n values from x.
inline void layer_norm_stats(const float* x, size_t n, size_t count, float epsilon, float* mean, float* inv) {
  float total[4] = {0.0f, 0.0f, 0.0f, 0.0f}, squares[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (count == 4) {
    const float *x0 = x, *x1 = x + n, *x2 = x + 2 * n, *x3 = x + 3 * n;
    for (size_t j = 0; j < n; ++j) {
      total[0] = total[0] + x0[j];
      squares[0] = squares[0] + x0[j] * x0[j];
      total[1] = total[1] + x1[j];
      squares[1] = squares[1] + x1[j] * x1[j];
      total[2] = total[2] + x2[j];
      squares[2] = squares[2] + x2[j] * x2[j];
      total[3] = total[3] + x3[j];
      squares[3] = squares[3] + x3[j] * x3[j];
    }
  } else {
    for (size_t k = 0; k < count; ++k) {
      const float* xk = x + k * n;
      for (size_t j = 0; j < n; ++j) {
        total[k] = total[k] + xk[j];
        squares[k] = squares[k] + xk[j] * xk[j];
      }
    }
  }
  const float r = 1.0f / (float)n;
  for (size_t k = 0; k < count; ++k) {
    mean[k] = total[k] * r;
    const float var = (squares[k] * r - mean[k] * mean[k]) + epsilon;
    inv[k] = 1.0f / sqrtf(var);
  }
}

}  // namespace

#endif  // SX_DRU_CPU_LAYER_NORM_F32_H
