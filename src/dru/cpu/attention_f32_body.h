// ATTENTION_F32's vector kernels, one body for AVX2 and SSE4.1: kLanes
// lanes over the head width D (D % kLanes == 0), each multiply-add through
// simd::mul_add (fused with AVX2, a product and a separate sum with SSE4.1).
// Scores: kLanes lane sums reduced by simd::sum_lanes, times the scale.
// Softmax: blocks of kLanes positions [b, b + kLanes) go through vector code
// while b + kLanes < L and, under a look-ahead limit, (b + kLanes - 1) - i <
// mask_limit; they take the polynomial exponential and kLanes lane sums. The
// other used positions take expf one by one, added after the reduced lane
// sums in position order.
// Weighted sum: out = mul_add(value + rel_value (inside the window), p, out).
#include <math.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

using Task = sx_dru_cpu_attention_task_t;

// e^x per lane: the single-precision vector exponential with its range
// reduction x = n ln2 + r, a degree-5 polynomial and a split scale for
// |n| > 126 (below 2 ulp).
simd::F exp_poly(simd::F x) {
  using namespace simd;
  const F shift = set(12582912.0f);
  const F z = mul_add(x, set(1.4426950216293335f), shift);
  const F n = sub(z, shift);
  F r = neg_mul_add(n, set(0.693145751953125f), x);
  r = neg_mul_add(n, set(1.428606765330187e-06f), r);
  const I e = sll<23>(bits(z));
  const F scale = floats(add(e, set(0x3F800000)));
  const F r2 = mul(r, r);
  const F p = mul_add(set(0.008247390389442444f), r, set(0.04189976677298546f));
  F q = mul_add(set(0.16668395698070526f), r, set(0.4999912679195404f));
  q = mul_add(p, r2, q);
  const F poly = mul_add(q, r2, mul(set(0.9999994039535522f), r));
  const F abs_n = abs(n);
  const F big = greater(abs_n, set(126.0f));
  const F result = mul_add(poly, scale, scale);
  if (!any(big)) return result;
  // b = 0x82000000 where n <= 0; s1 = 2^127 or 2^-125, s2 = scale / s1.
  const I b = band(bits(less_equal(n, set(0.0f))), set((int32_t)0x82000000u));
  const F s1 = floats(add(b, set(0x7F000000)));
  const F s2 = floats(sub(e, b));
  const F huge = greater(abs_n, set(192.0f));
  const F split = mul(mul_add(poly, s2, s2), s1);
  const F special = select(huge, split, mul(s1, s1));
  return select(big, result, special);
}

}  // namespace

void SX_SIMD_FN(exp_poly)(const float* x, float* out) { simd::store(out, exp_poly(simd::load(x))); }

void SX_SIMD_FN(attention_f32_scores)(const Task* task, size_t row_begin, size_t row_end) {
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
        simd::F acc = simd::set(0.0f);
        for (int64_t d = 0; d < D; d += simd::kLanes) {
          simd::F kd = simd::load(k + d);
          if (inside) kd = simd::add(kd, simd::load(rk + d));
          acc = simd::mul_add(kd, simd::load(q + d), acc);
        }
        row[t] = simd::sum_lanes(acc) * task->scale;
      }
    }
  }
}

void SX_SIMD_FN(attention_f32_softmax)(const Task* task, size_t row_begin, size_t row_end) {
  constexpr int64_t kLanes = simd::kLanes;
  const int64_t L = task->length, M = task->mask_limit;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    int64_t vector_end = 0;
    while (vector_end + kLanes < L && (M < 0 || vector_end + kLanes - 1 - i < M)) vector_end += kLanes;
    for (int64_t h = 0; h < task->heads; ++h) {
      float* row = task->scores + (h * L + i) * L;
      simd::F lanes = simd::set(-1000000.0f);
      for (int64_t t = 0; t < vector_end; t += kLanes) lanes = simd::max(lanes, simd::load(row + t));
      float top[kLanes];
      simd::store(top, lanes);
      float mx = -1000000.0f;
      for (int64_t j = 0; j < kLanes; ++j) mx = top[j] > mx ? top[j] : mx;
      for (int64_t t = vector_end; t < used; ++t) mx = row[t] > mx ? row[t] : mx;

      const simd::F mxv = simd::set(mx);
      simd::F sums = simd::set(0.0f);
      for (int64_t t = 0; t < vector_end; t += kLanes) {
        const simd::F e = exp_poly(simd::sub(simd::load(row + t), mxv));
        simd::store(row + t, e);
        sums = simd::add(sums, e);
      }
      float sum = simd::sum_lanes(sums);
      for (int64_t t = vector_end; t < used; ++t) {
        row[t] = expf(row[t] - mx);
        sum = sum + row[t];
      }
      const float inv = 1.0f / sum;
      const simd::F invv = simd::set(inv);
      int64_t t = 0;
      for (; t + kLanes <= used; t += kLanes) simd::store(row + t, simd::mul(simd::load(row + t), invv));
      for (; t < used; ++t) row[t] = row[t] * inv;
    }
  }
}

void SX_SIMD_FN(attention_f32_weighted_sum)(const Task* task, size_t row_begin, size_t row_end) {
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
        const simd::F p = simd::set(row[t]);
        for (int64_t d = 0; d < D; d += simd::kLanes) {
          simd::F term = simd::load(v + d);
          if (inside) term = simd::add(term, simd::load(rv + d));
          const simd::F before = t == 0 ? simd::set(0.0f) : simd::load(out + d);
          simd::store(out + d, simd::mul_add(term, p, before));
        }
      }
    }
  }
}
