// ATTENTION_F32, SSE4.1: four lanes over the head width D (D % 4 == 0), each
// multiply-add as a product and a separate sum.
// Scores: four lane sums reduced as (s0 + s1) + (s2 + s3), times the scale.
// Softmax: blocks of four positions [b, b + 4) go through vector code while
// b + 4 < L and, under a look-ahead limit, (b + 3) - i < mask_limit; they take
// the polynomial exponential and four lane sums. The other used positions
// take expf one by one, added after the reduced lane sums in position order.
// Weighted sum: out = out + (value + rel_value inside the window) * p.
#include <immintrin.h>
#include <math.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

using Task = sx_dru_cpu_attention_task_t;

inline float reduce4(__m128 s) {
  s = _mm_hadd_ps(s, s);
  s = _mm_hadd_ps(s, s);
  return _mm_cvtss_f32(s);
}

inline __m128 bits(__m128i v) { return _mm_castsi128_ps(v); }

// a * b + c as two roundings.
inline __m128 mul_add(__m128 a, __m128 b, __m128 c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }

// e^x per lane: the single-precision vector exponential with its range
// reduction x = n ln2 + r, a degree-5 polynomial and a split scale for
// |n| > 126.
__m128 exp4(__m128 x) {
  const __m128 shift = _mm_set1_ps(12582912.0f);
  const __m128 z = mul_add(x, _mm_set1_ps(1.4426950216293335f), shift);
  const __m128 n = _mm_sub_ps(z, shift);
  __m128 r = _mm_sub_ps(x, _mm_mul_ps(n, _mm_set1_ps(0.693145751953125f)));
  r = _mm_sub_ps(r, _mm_mul_ps(n, _mm_set1_ps(1.428606765330187e-06f)));
  const __m128i e = _mm_slli_epi32(_mm_castps_si128(z), 23);
  const __m128 scale = bits(_mm_add_epi32(e, _mm_set1_epi32(0x3F800000)));
  const __m128 r2 = _mm_mul_ps(r, r);
  const __m128 p = mul_add(_mm_set1_ps(0.008247390389442444f), r, _mm_set1_ps(0.04189976677298546f));
  __m128 q = mul_add(_mm_set1_ps(0.16668395698070526f), r, _mm_set1_ps(0.4999912679195404f));
  q = mul_add(p, r2, q);
  const __m128 poly = mul_add(q, r2, _mm_mul_ps(_mm_set1_ps(0.9999994039535522f), r));
  const __m128 abs_n = _mm_andnot_ps(_mm_set1_ps(-0.0f), n);
  const __m128 big = _mm_cmpgt_ps(abs_n, _mm_set1_ps(126.0f));
  const __m128 result = mul_add(poly, scale, scale);
  if (_mm_movemask_ps(big) == 0) return result;
  // b = 0x82000000 where n <= 0; s1 = 2^127 or 2^-125, s2 = scale / s1.
  const __m128i b = _mm_and_si128(_mm_castps_si128(_mm_cmple_ps(n, _mm_setzero_ps())),
                                  _mm_set1_epi32((int)0x82000000u));
  const __m128 s1 = bits(_mm_add_epi32(b, _mm_set1_epi32(0x7F000000)));
  const __m128 s2 = bits(_mm_sub_epi32(e, b));
  const __m128 huge = _mm_cmpgt_ps(abs_n, _mm_set1_ps(192.0f));
  const __m128 split = _mm_mul_ps(mul_add(poly, s2, s2), s1);
  const __m128 special = _mm_blendv_ps(split, _mm_mul_ps(s1, s1), huge);
  return _mm_blendv_ps(result, special, big);
}

}  // namespace

void sx_dru_cpu_exp_poly_sse41(const float* x, float* out) { _mm_storeu_ps(out, exp4(_mm_loadu_ps(x))); }

void sx_dru_cpu_attention_f32_scores_sse41(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, C = task->channels, D = task->head_width, W = task->window;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    for (int64_t h = 0; h < task->heads; ++h) {
      const float* q = task->query + i * C + h * D;
      float* row = task->scores + (h * L + i) * L;
      for (int64_t t = 0; t < used; ++t) {
        const int64_t r = t - i;
        const bool inside = r >= -W && r <= W;
        const float* rk = task->rel_key + sx_dru_cpu_attention_table_row(task, r) * D;
        const float* k = task->key + t * C + h * D;
        __m128 acc = _mm_setzero_ps();
        for (int64_t d = 0; d < D; d += 4) {
          __m128 kd = _mm_loadu_ps(k + d);
          if (inside) kd = _mm_add_ps(kd, _mm_loadu_ps(rk + d));
          acc = mul_add(kd, _mm_loadu_ps(q + d), acc);
        }
        row[t] = reduce4(acc) * task->scale;
      }
    }
  }
}

void sx_dru_cpu_attention_f32_softmax_sse41(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, M = task->mask_limit;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    int64_t vector_end = 0;
    while (vector_end + 4 < L && (M < 0 || vector_end + 3 - i < M)) vector_end += 4;
    for (int64_t h = 0; h < task->heads; ++h) {
      float* row = task->scores + (h * L + i) * L;
      __m128 lanes = _mm_set1_ps(-1000000.0f);
      for (int64_t t = 0; t < vector_end; t += 4) lanes = _mm_max_ps(lanes, _mm_loadu_ps(row + t));
      float top[4];
      _mm_storeu_ps(top, lanes);
      float mx = -1000000.0f;
      for (int j = 0; j < 4; ++j) mx = top[j] > mx ? top[j] : mx;
      for (int64_t t = vector_end; t < used; ++t) mx = row[t] > mx ? row[t] : mx;

      const __m128 mxv = _mm_set1_ps(mx);
      __m128 sums = _mm_setzero_ps();
      for (int64_t t = 0; t < vector_end; t += 4) {
        const __m128 e = exp4(_mm_sub_ps(_mm_loadu_ps(row + t), mxv));
        _mm_storeu_ps(row + t, e);
        sums = _mm_add_ps(sums, e);
      }
      float sum = reduce4(sums);
      for (int64_t t = vector_end; t < used; ++t) {
        row[t] = expf(row[t] - mx);
        sum = sum + row[t];
      }
      const float inv = 1.0f / sum;
      const __m128 invv = _mm_set1_ps(inv);
      int64_t t = 0;
      for (; t + 4 <= used; t += 4) _mm_storeu_ps(row + t, _mm_mul_ps(_mm_loadu_ps(row + t), invv));
      for (; t < used; ++t) row[t] = row[t] * inv;
    }
  }
}

void sx_dru_cpu_attention_f32_weighted_sum_sse41(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, C = task->channels, D = task->head_width, W = task->window;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    for (int64_t h = 0; h < task->heads; ++h) {
      const float* row = task->scores + (h * L + i) * L;
      float* out = task->out + i * C + h * D;
      for (int64_t t = 0; t < used; ++t) {
        const int64_t r = t - i;
        const bool inside = r >= -W && r <= W;
        const float* rv = task->rel_value + sx_dru_cpu_attention_table_row(task, r) * D;
        const float* v = task->value + t * C + h * D;
        const __m128 p = _mm_set1_ps(row[t]);
        for (int64_t d = 0; d < D; d += 4) {
          __m128 term = _mm_loadu_ps(v + d);
          if (inside) term = _mm_add_ps(term, _mm_loadu_ps(rv + d));
          const __m128 before = t == 0 ? _mm_setzero_ps() : _mm_loadu_ps(out + d);
          _mm_storeu_ps(out + d, mul_add(term, p, before));
        }
      }
    }
  }
}
