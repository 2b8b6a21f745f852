// ATTENTION_F32, AVX2 with fused multiply-add: eight lanes over the head
// width D (D % 8 == 0).
// Scores: eight lane sums of fused products, reduced as
// ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7)), times the scale.
// Softmax: blocks of eight positions [b, b + 8) go through vector code while
// b + 8 < L and, under a look-ahead limit, (b + 7) - i < mask_limit; they take
// the polynomial exponential and eight lane sums. The other used positions
// take expf one by one, added after the reduced lane sums in position order.
// Weighted sum: out = fma(value + rel_value (inside the window), p, out).
#include <immintrin.h>
#include <math.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

using Task = sx_dru_cpu_attention_task_t;

inline float reduce8(__m256 v) {
  __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  s = _mm_hadd_ps(s, s);
  s = _mm_hadd_ps(s, s);
  return _mm_cvtss_f32(s);
}

inline __m256 bits(__m256i v) { return _mm256_castsi256_ps(v); }

// e^x per lane: the single-precision vector exponential with its range
// reduction x = n ln2 + r, a degree-5 polynomial and a split scale for
// |n| > 126 (below 2 ulp).
__m256 exp8(__m256 x) {
  const __m256 shift = _mm256_set1_ps(12582912.0f);
  const __m256 z = _mm256_fmadd_ps(x, _mm256_set1_ps(1.4426950216293335f), shift);
  const __m256 n = _mm256_sub_ps(z, shift);
  __m256 r = _mm256_fnmadd_ps(n, _mm256_set1_ps(0.693145751953125f), x);
  r = _mm256_fnmadd_ps(n, _mm256_set1_ps(1.428606765330187e-06f), r);
  const __m256i e = _mm256_slli_epi32(_mm256_castps_si256(z), 23);
  const __m256 scale = bits(_mm256_add_epi32(e, _mm256_set1_epi32(0x3F800000)));
  const __m256 r2 = _mm256_mul_ps(r, r);
  const __m256 p = _mm256_fmadd_ps(_mm256_set1_ps(0.008247390389442444f), r, _mm256_set1_ps(0.04189976677298546f));
  __m256 q = _mm256_fmadd_ps(_mm256_set1_ps(0.16668395698070526f), r, _mm256_set1_ps(0.4999912679195404f));
  q = _mm256_fmadd_ps(p, r2, q);
  const __m256 poly = _mm256_fmadd_ps(q, r2, _mm256_mul_ps(_mm256_set1_ps(0.9999994039535522f), r));
  const __m256 abs_n = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), n);
  const __m256 big = _mm256_cmp_ps(abs_n, _mm256_set1_ps(126.0f), _CMP_GT_OQ);
  const __m256 result = _mm256_fmadd_ps(poly, scale, scale);
  if (_mm256_movemask_ps(big) == 0) return result;
  // b = 0x82000000 where n <= 0; s1 = 2^127 or 2^-125, s2 = scale / s1.
  const __m256i b = _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(n, _mm256_setzero_ps(), _CMP_LE_OQ)),
                                     _mm256_set1_epi32((int)0x82000000u));
  const __m256 s1 = bits(_mm256_add_epi32(b, _mm256_set1_epi32(0x7F000000)));
  const __m256 s2 = bits(_mm256_sub_epi32(e, b));
  const __m256 huge = _mm256_cmp_ps(abs_n, _mm256_set1_ps(192.0f), _CMP_GT_OQ);
  const __m256 split = _mm256_mul_ps(_mm256_fmadd_ps(poly, s2, s2), s1);
  const __m256 special = _mm256_blendv_ps(split, _mm256_mul_ps(s1, s1), huge);
  return _mm256_blendv_ps(result, special, big);
}

}  // namespace

void sx_dru_cpu_exp_poly_avx2(const float* x, float* out) { _mm256_storeu_ps(out, exp8(_mm256_loadu_ps(x))); }

void sx_dru_cpu_attention_f32_scores_avx2(const Task* task, size_t row_begin, size_t row_end) {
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
        __m256 acc = _mm256_setzero_ps();
        for (int64_t d = 0; d < D; d += 8) {
          __m256 kd = _mm256_loadu_ps(k + d);
          if (inside) kd = _mm256_add_ps(kd, _mm256_loadu_ps(rk + d));
          acc = _mm256_fmadd_ps(kd, _mm256_loadu_ps(q + d), acc);
        }
        row[t] = reduce8(acc) * task->scale;
      }
    }
  }
}

void sx_dru_cpu_attention_f32_softmax_avx2(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, M = task->mask_limit;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    int64_t vector_end = 0;
    while (vector_end + 8 < L && (M < 0 || vector_end + 7 - i < M)) vector_end += 8;
    for (int64_t h = 0; h < task->heads; ++h) {
      float* row = task->scores + (h * L + i) * L;
      __m256 lanes = _mm256_set1_ps(-1000000.0f);
      for (int64_t t = 0; t < vector_end; t += 8) lanes = _mm256_max_ps(lanes, _mm256_loadu_ps(row + t));
      float top[8];
      _mm256_storeu_ps(top, lanes);
      float mx = -1000000.0f;
      for (int j = 0; j < 8; ++j) mx = top[j] > mx ? top[j] : mx;
      for (int64_t t = vector_end; t < used; ++t) mx = row[t] > mx ? row[t] : mx;

      const __m256 mxv = _mm256_set1_ps(mx);
      __m256 sums = _mm256_setzero_ps();
      for (int64_t t = 0; t < vector_end; t += 8) {
        const __m256 e = exp8(_mm256_sub_ps(_mm256_loadu_ps(row + t), mxv));
        _mm256_storeu_ps(row + t, e);
        sums = _mm256_add_ps(sums, e);
      }
      float sum = reduce8(sums);
      for (int64_t t = vector_end; t < used; ++t) {
        row[t] = expf(row[t] - mx);
        sum = sum + row[t];
      }
      const float inv = 1.0f / sum;
      const __m256 invv = _mm256_set1_ps(inv);
      int64_t t = 0;
      for (; t + 8 <= used; t += 8) _mm256_storeu_ps(row + t, _mm256_mul_ps(_mm256_loadu_ps(row + t), invv));
      for (; t < used; ++t) row[t] = row[t] * inv;
    }
  }
}

void sx_dru_cpu_attention_f32_weighted_sum_avx2(const Task* task, size_t row_begin, size_t row_end) {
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
        const __m256 p = _mm256_set1_ps(row[t]);
        for (int64_t d = 0; d < D; d += 8) {
          __m256 term = _mm256_loadu_ps(v + d);
          if (inside) term = _mm256_add_ps(term, _mm256_loadu_ps(rv + d));
          const __m256 before = t == 0 ? _mm256_setzero_ps() : _mm256_loadu_ps(out + d);
          _mm256_storeu_ps(out + d, _mm256_fmadd_ps(term, p, before));
        }
      }
    }
  }
}
