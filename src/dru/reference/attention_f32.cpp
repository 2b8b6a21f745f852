// ATTENTION_F32: multi-head self-attention with relative-position terms.
// With D = channels / heads, for a relative position r = t - i the window
// factor m(r) is 1 when |r| <= window and 0 otherwise, and the table row is
// e(r) = r + window clamped to [0, 2 window]:
//   scores[h][i][t] = sum_d (rel_key[e][d] m + key[t][hD+d]) query[i][hD+d]
//   scores *= 1 / sqrt(D); scores[h][i][t] = -1e6 where t - i > mask_limit
//   (mask_limit >= 0); softmax over t with the row maximum subtracted;
//   out[i][hD+d] = sum_t (m rel_value[e][d] + value[t][hD+d]) scores[h][i][t]
// in f32, one operation at a time, sums from 0 in index order. Columns from
// heads * D on are neither read nor written. heads below 1 or a negative
// window describe no valid layout and write nothing.
#include <math.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_attention_f32(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_attention_params_t*>(params);
  sx_dru_ref::Views views(context);
  float* out = views.out<float>(p->out, p->out_offset);
  const float* query = views.in<float>(p->query, p->query_offset);
  const float* key = views.in<float>(p->key, p->key_offset);
  const float* value = views.in<float>(p->value, p->value_offset);
  const float* rel_key = views.in<float>(p->rel_key, p->rel_key_offset);
  const float* rel_value = views.in<float>(p->rel_value, p->rel_value_offset);
  float* scores = views.scratch<float>(p->scores, p->scores_offset);
  if (!views.ok()) return views.status();
  if (p->heads < 1 || p->window < 0 || p->length <= 0) return SX_STATUS_SUCCESS;

  const int64_t L = p->length;
  const int64_t C = p->channels;
  const int64_t D = p->channels / p->heads;
  const int64_t W = p->window;
  const float scale = 1.0f / sqrtf((float)D);
  auto window_factor = [W](int64_t r) { return (r >= -W && r <= W) ? 1.0f : 0.0f; };
  auto table_row = [W](int64_t r) { return r + W < 0 ? 0 : r + W > 2 * W ? 2 * W : r + W; };

  for (int64_t h = 0; h < p->heads; ++h) {
    for (int64_t i = 0; i < L; ++i) {
      float* row = scores + (h * L + i) * L;
      const float* q = query + i * C + h * D;
      for (int64_t t = 0; t < L; ++t) {
        const float m = window_factor(t - i);
        const float* rk = rel_key + table_row(t - i) * D;
        const float* k = key + t * C + h * D;
        float sum = 0.0f;
        for (int64_t d = 0; d < D; ++d) sum = sum + (rk[d] * m + k[d]) * q[d];
        row[t] = sum;
      }
      for (int64_t t = 0; t < L; ++t) row[t] = row[t] * scale;
      if (p->mask_limit >= 0) {
        for (int64_t t = 0; t < L; ++t) {
          if (t - i > p->mask_limit) row[t] = -1000000.0f;
        }
      }
      float mx = row[0];
      for (int64_t t = 1; t < L; ++t) mx = fmaxf(mx, row[t]);
      float total = 0.0f;
      for (int64_t t = 0; t < L; ++t) {
        row[t] = expf(row[t] - mx);
        total = total + row[t];
      }
      const float inv = 1.0f / total;
      for (int64_t t = 0; t < L; ++t) row[t] = row[t] * inv;
    }
  }

  for (int64_t i = 0; i < L; ++i) {
    for (int64_t h = 0; h < p->heads; ++h) {
      const float* row = scores + (h * L + i) * L;
      for (int64_t d = 0; d < D; ++d) {
        float sum = 0.0f;
        for (int64_t t = 0; t < L; ++t) {
          const float m = window_factor(t - i);
          const float rv = rel_value[table_row(t - i) * D + d];
          sum = sum + (m * rv + value[t * C + h * D + d]) * row[t];
        }
        out[i * C + h * D + d] = sum;
      }
    }
  }
  return SX_STATUS_SUCCESS;
}
