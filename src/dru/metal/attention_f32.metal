// ATTENTION_F32: multi-head self-attention with relative position terms,
// in three kernels that take the same 14 arguments (L length, H heads,
// C channels, W window, M mask limit, d = C / H, scale = 1 / sqrt(d), then
// out, query, key, value, relative key table, relative value table,
// scores). For a relative position r = t - i the window factor m(r) is 1
// when |r| <= W and 0 otherwise, and the table row is e(r) = r + W clamped
// to [0, 2W]. Each threadgroup is one SIMD group; threadgroup counts are
// one-dimensional.
//   taabe26, L L threadgroups: pair (i, t) gives, for every head h,
//     scores[h][i][t] = scale sum_d (rel_key[e][d] m + key[t][hd+d]) query[i][hd+d];
//     masked pairs (M >= 0 and t - i > M) are skipped.
//   taabe157, L H threadgroups: score row (h, i) becomes softmax weights in
//     place (row maximum subtracted; a masked position counts as -1000000).
//   taabe203, L H d threadgroups: output element (i, h, c),
//     out[i][hd+c] = sum_t (m rel_value[e][c] + value[t][hd+c]) weight[t].
// The lanes split each sum and simd_sum combines the parts, so the sums are
// grouped differently from the reference's: results agree within the
// shared tolerance. Columns from H d on are neither read nor written.
#include "dru/metal/kernel_prelude.h"

static inline float sx_metal_window_factor(int64_t r, int window) { return r >= -window && r <= window ? 1.0f : 0.0f; }

static inline int64_t sx_metal_table_row(int64_t r, int window) {
  const int64_t e = r + window;
  return e < 0 ? 0 : e > 2 * (int64_t)window ? 2 * (int64_t)window : e;
}

static inline bool sx_metal_masked(int64_t i, int64_t t, int mask_limit) { return mask_limit >= 0 && t - i > mask_limit; }

// The 14 arguments of every kernel, as the encoder binds them.
#define SX_METAL_ATTENTION_ARGUMENTS                                                                              \
  SX_SCALAR(int, length, 0), SX_SCALAR(int, heads, 1), SX_SCALAR(int, channels, 2), SX_SCALAR(int, window, 3),     \
      SX_SCALAR(int, mask_limit, 4), SX_SCALAR(int, d, 5), SX_SCALAR(float, scale, 6), SX_BUFFER(float, out, 7),    \
      SX_BUFFER(const float, query, 8), SX_BUFFER(const float, key, 9), SX_BUFFER(const float, value, 10),         \
      SX_BUFFER(const float, rel_key, 11), SX_BUFFER(const float, rel_value, 12),                                 \
      SX_BUFFER(float, scores, 13) SX_THREAD_POSITIONS

SX_KERNEL(taabe26)(SX_METAL_ATTENTION_ARGUMENTS) {
  const uint group = sx_threadgroup_in_grid.x, lane = sx_thread_in_threadgroup.x;
  const uint lanes = sx_threads_per_threadgroup.x;
  const int64_t i = group / (uint32_t)length;
  const int64_t t = group % (uint32_t)length;
  if (i >= length || sx_metal_masked(i, t, mask_limit)) return;  // the same for the whole SIMD group
  const float m = sx_metal_window_factor(t - i, window);
  SX_DEVICE const float* rk = rel_key + sx_metal_table_row(t - i, window) * d;
  for (int64_t h = 0; h < heads; ++h) {
    SX_DEVICE const float* q = query + i * channels + h * d;
    SX_DEVICE const float* k = key + t * channels + h * d;
    float sum = 0.0f;
    for (int64_t c = lane; c < d; c += lanes) sum = sum + (rk[c] * m + k[c]) * q[c];
    sum = simd_sum(sum);
    if (lane == 0) scores[(h * length + i) * length + t] = sum * scale;
  }
}
SX_LIBRARY_FUNCTION(taabe26)

SX_KERNEL(taabe157)(SX_METAL_ATTENTION_ARGUMENTS) {
  const uint group = sx_threadgroup_in_grid.x, lane = sx_thread_in_threadgroup.x;
  const uint lanes = sx_threads_per_threadgroup.x;
  const int64_t row = group;
  if (row >= (int64_t)heads * length) return;  // the same for the whole SIMD group
  const int64_t i = row % length;
  SX_DEVICE float* s = scores + row * length;
  float mx = -INFINITY;
  for (int64_t t = lane; t < length; t += lanes) mx = max(mx, sx_metal_masked(i, t, mask_limit) ? -1000000.0f : s[t]);
  mx = simd_max(mx);
  float total = 0.0f;
  for (int64_t t = lane; t < length; t += lanes) {
    total = total + exp((sx_metal_masked(i, t, mask_limit) ? -1000000.0f : s[t]) - mx);
  }
  total = simd_sum(total);
  const float inv = 1.0f / total;
  for (int64_t t = lane; t < length; t += lanes) {
    s[t] = exp((sx_metal_masked(i, t, mask_limit) ? -1000000.0f : s[t]) - mx) * inv;
  }
}
SX_LIBRARY_FUNCTION(taabe157)

SX_KERNEL(taabe203)(SX_METAL_ATTENTION_ARGUMENTS) {
  const uint group = sx_threadgroup_in_grid.x, lane = sx_thread_in_threadgroup.x;
  const uint lanes = sx_threads_per_threadgroup.x;
  const int64_t element = group;
  const int64_t per_position = (int64_t)heads * d;
  if (element >= per_position * length) return;  // the same for the whole SIMD group
  const int64_t i = element / per_position;
  const int64_t h = element % per_position / d;
  const int64_t c = element % d;
  SX_DEVICE const float* weights = scores + (h * length + i) * length;
  float sum = 0.0f;
  for (int64_t t = lane; t < length; t += lanes) {
    const float rv = rel_value[sx_metal_table_row(t - i, window) * d + c];
    sum = sum + (sx_metal_window_factor(t - i, window) * rv + value[t * channels + h * d + c]) * weights[t];
  }
  sum = simd_sum(sum);
  if (lane == 0) out[i * channels + h * d + c] = sum;
}
SX_LIBRARY_FUNCTION(taabe203)
