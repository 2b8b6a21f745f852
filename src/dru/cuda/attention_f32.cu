// ATTENTION_F32 on the device: multi-head self-attention with relative
// position terms, in three launches that take the same 14 arguments
// (L length, H heads, C channels, W window, M mask limit, d = C / H,
// scale = 1 / sqrt(d), then out, query, key, value, relative key table,
// relative value table, scores). For a relative position r = t - i the
// window factor m(r) is 1 when |r| <= W and 0 otherwise, and the table row
// is e(r) = r + W clamped to [0, 2W].
//   taabe191, L L blocks of one warp: pair (i, t) gives, for every head h,
//     scores[h][i][t] = scale sum_d (rel_key[e][d] m + key[t][hd+d]) query[i][hd+d];
//     masked pairs (M >= 0 and t - i > M) are skipped.
//   taabe72, ceil(H L / 4) blocks of 32 x 4: one warp per score row turns it
//     into softmax weights in place (row maximum subtracted; a masked
//     position counts as -1000000).
//   taabe17, ceil(H L d / 2) blocks of 32 x 2: one warp per output element,
//     out[i][hd+d] = sum_t (m rel_value[e][d] + value[t][hd+d]) weight[t].
// Lanes split each sum and shuffles combine the parts, so the sums are
// grouped differently from the reference's: results agree within the
// shared tolerance. Columns from H d on are neither read nor written.
#include "dru/cuda/operator_module.h"

namespace {

__device__ __forceinline__ float sx_cuda_window_factor(int64_t r, int window) {
  return r >= -window && r <= window ? 1.0f : 0.0f;
}

__device__ __forceinline__ int64_t sx_cuda_table_row(int64_t r, int window) {
  const int64_t e = r + window;
  return e < 0 ? 0 : e > 2 * (int64_t)window ? 2 * (int64_t)window : e;
}

__device__ __forceinline__ bool sx_cuda_masked(int64_t i, int64_t t, int mask_limit) {
  return mask_limit >= 0 && t - i > mask_limit;
}

}  // namespace

extern "C" __global__ void taabe191(int length, int heads, int channels, int window, int mask_limit, int d, float scale,
                                    float* out, const float* query, const float* key, const float* value,
                                    const float* rel_key, const float* rel_value, float* scores) {
  (void)out;
  (void)value;
  (void)rel_value;
  const int64_t i = blockIdx.x / (unsigned)length;
  const int64_t t = blockIdx.x % (unsigned)length;
  if (i >= length || sx_cuda_masked(i, t, mask_limit)) return;  // the same for the whole warp
  const float m = sx_cuda_window_factor(t - i, window);
  const float* rk = rel_key + sx_cuda_table_row(t - i, window) * d;
  for (int64_t h = 0; h < heads; ++h) {
    const float* q = query + i * channels + h * d;
    const float* k = key + t * channels + h * d;
    float sum = 0.0f;
    for (int64_t c = threadIdx.x; c < d; c += 32) sum = sum + (rk[c] * m + k[c]) * q[c];
    sum = sx_cuda_warp_sum_f32(sum);
    if (threadIdx.x == 0) scores[(h * length + i) * length + t] = sum * scale;
  }
}

extern "C" __global__ void taabe72(int length, int heads, int channels, int window, int mask_limit, int d, float scale,
                                   float* out, const float* query, const float* key, const float* value,
                                   const float* rel_key, const float* rel_value, float* scores) {
  (void)channels, (void)window, (void)d, (void)scale, (void)out, (void)query, (void)key, (void)value;
  (void)rel_key, (void)rel_value;
  const int64_t row = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (row >= (int64_t)heads * length) return;  // the same for the whole warp
  const int64_t i = row % length;
  float* s = scores + row * length;
  float mx = -INFINITY;
  for (int64_t t = threadIdx.x; t < length; t += 32) mx = fmaxf(mx, sx_cuda_masked(i, t, mask_limit) ? -1000000.0f : s[t]);
  for (int step = 16; step > 0; step >>= 1) mx = fmaxf(mx, __shfl_xor_sync(0xFFFFFFFFu, mx, step));
  float total = 0.0f;
  for (int64_t t = threadIdx.x; t < length; t += 32) {
    total = total + expf((sx_cuda_masked(i, t, mask_limit) ? -1000000.0f : s[t]) - mx);
  }
  total = sx_cuda_warp_sum_f32(total);
  const float inv = 1.0f / total;
  for (int64_t t = threadIdx.x; t < length; t += 32) {
    s[t] = expf((sx_cuda_masked(i, t, mask_limit) ? -1000000.0f : s[t]) - mx) * inv;
  }
}

extern "C" __global__ void taabe17(int length, int heads, int channels, int window, int mask_limit, int d, float scale,
                                   float* out, const float* query, const float* key, const float* value,
                                   const float* rel_key, const float* rel_value, float* scores) {
  (void)mask_limit, (void)scale, (void)query, (void)key, (void)rel_key;
  const int64_t element = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  const int64_t per_position = (int64_t)heads * d;
  if (element >= per_position * length) return;  // the same for the whole warp
  const int64_t i = element / per_position;
  const int64_t h = element % per_position / d;
  const int64_t c = element % d;
  const float* weights = scores + (h * length + i) * length;
  float sum = 0.0f;
  for (int64_t t = threadIdx.x; t < length; t += 32) {
    const float rv = rel_value[sx_cuda_table_row(t - i, window) * d + c];
    sum = sum + (sx_cuda_window_factor(t - i, window) * rv + value[t * channels + h * d + c]) * weights[t];
  }
  sum = sx_cuda_warp_sum_f32(sum);
  if (threadIdx.x == 0) out[i * channels + h * d + c] = sum;
}

sx_status_t sx_dru_cuda_attention_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_attention_params_t*>(params);
  // No valid layout, or nothing to attend to: the reference writes nothing.
  if (p->length <= 0 || p->heads < 1 || p->window < 0) return SX_STATUS_SUCCESS;
  const int64_t L = p->length, H = p->heads;
  const int d = p->channels / p->heads;
  const float scale = 1.0f / sqrtf((float)d);
  float* out = sx_dru_cuda_at<float>(p->out, p->out_offset);
  const float* query = sx_dru_cuda_at<const float>(p->query, p->query_offset);
  const float* key = sx_dru_cuda_at<const float>(p->key, p->key_offset);
  const float* value = sx_dru_cuda_at<const float>(p->value, p->value_offset);
  const float* rel_key = sx_dru_cuda_at<const float>(p->rel_key, p->rel_key_offset);
  const float* rel_value = sx_dru_cuda_at<const float>(p->rel_value, p->rel_value_offset);
  float* scores = sx_dru_cuda_at<float>(p->scores, p->scores_offset);
#define SX_ATTENTION_ARGUMENTS                                                                                   \
  p->length, p->heads, p->channels, p->window, p->mask_limit, d, scale, out, query, key, value, rel_key, rel_value, \
      scores
  SX_DRU_CUDA_LAUNCH(taabe191, dim3((unsigned)(L * L)), dim3(32), SX_ATTENTION_ARGUMENTS);
  SX_DRU_CUDA_LAUNCH(taabe72, dim3(sx_dru_cuda_ceil(H * L, 4)), dim3(32, 4), SX_ATTENTION_ARGUMENTS);
  SX_DRU_CUDA_LAUNCH(taabe17, dim3(sx_dru_cuda_ceil(H * L * d, 2)), dim3(32, 2), SX_ATTENTION_ARGUMENTS);
#undef SX_ATTENTION_ARGUMENTS
  return SX_STATUS_SUCCESS;
}
