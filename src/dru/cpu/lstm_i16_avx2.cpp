// LSTM_I16 and the table sigmoid, AVX2: sixteen elements per step, the rest
// one at a time with the scalar formulas.
// Sigmoid: clamp to [-8192, 8128], u = x & 16383, k = u >> 6, f = u & 63;
// the pair (T[k], T[k + 1]) is gathered as one 32-bit value and one pairwise
// multiply-add with (64 - f, f) interpolates, >> 6. tanh(x) = 2 S(sat16(2x))
// - 32768, formed as (S - 16384) << 1 in 16 bits (S lies in [11, 32755]).
// The cell step runs on 32-bit products from 16-bit low and high multiplies.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

inline __m256i sigmoid16(__m256i x, const int32_t* pairs) {
  x = _mm256_min_epi16(_mm256_max_epi16(x, _mm256_set1_epi16(-8192)), _mm256_set1_epi16(8128));
  const __m256i u = _mm256_and_si256(x, _mm256_set1_epi16(16383));
  const __m256i k = _mm256_srli_epi16(u, 6);
  const __m256i f = _mm256_and_si256(u, _mm256_set1_epi16(63));
  const __m256i g = _mm256_sub_epi16(_mm256_set1_epi16(64), f);
  const __m256i zero = _mm256_setzero_si256();
  // unpacklo/hi take elements 0-3 and 8-11, and 4-7 and 12-15; the final
  // pack, which also works in 128-bit halves, restores the order.
  const __m256i t_lo = _mm256_i32gather_epi32((const int*)pairs, _mm256_unpacklo_epi16(k, zero), 4);
  const __m256i t_hi = _mm256_i32gather_epi32((const int*)pairs, _mm256_unpackhi_epi16(k, zero), 4);
  const __m256i s_lo = _mm256_srli_epi32(_mm256_madd_epi16(t_lo, _mm256_unpacklo_epi16(g, f)), 6);
  const __m256i s_hi = _mm256_srli_epi32(_mm256_madd_epi16(t_hi, _mm256_unpackhi_epi16(g, f)), 6);
  return _mm256_packs_epi32(s_lo, s_hi);
}

inline __m256i tanh16(__m256i x, const int32_t* pairs) {
  const __m256i s = sigmoid16(_mm256_adds_epi16(x, x), pairs);
  return _mm256_slli_epi16(_mm256_sub_epi16(s, _mm256_set1_epi16(16384)), 1);
}

// (a b + 2^(shift-1)) >> shift in 32-bit lanes, packed with saturation.
template <int shift>
inline __m256i product_shift(__m256i a, __m256i b) {
  const __m256i lo = _mm256_mullo_epi16(a, b), hi = _mm256_mulhi_epi16(a, b);
  const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
  const __m256i p0 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), half), shift);
  const __m256i p1 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(lo, hi), half), shift);
  return _mm256_packs_epi32(p0, p1);
}

inline __m256i load(const int16_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
inline void store(int16_t* p, __m256i v) { _mm256_storeu_si256((__m256i*)p, v); }

void tanh_array(size_t count, const int16_t* source, int16_t* destination, const int32_t* pairs) {
  size_t j = 0;
  for (; j + 16 <= count; j += 16) store(destination + j, tanh16(load(source + j), pairs));
  for (; j < count; ++j) destination[j] = sx_dru_tanh_q15(source[j]);
}

}  // namespace

void sx_dru_cpu_sigmoid_q15_avx2(size_t count, const int16_t* source, int16_t* destination) {
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  size_t j = 0;
  for (; j + 16 <= count; j += 16) store(destination + j, sigmoid16(load(source + j), pairs));
  for (; j < count; ++j) destination[j] = sx_dru_sigmoid_q15(source[j]);
}

void sx_dru_cpu_lstm_i16_avx2(const sx_dru_cpu_lstm_task_t* task, size_t first, size_t end) {
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  const size_t len = end - first;
  int16_t* z = task->gates + first;
  int16_t* g = z + task->count;
  int16_t* o = g + task->count;
  int16_t* c = task->cell + first;
  int16_t* h = task->out + first;
  sx_dru_cpu_sigmoid_q15_avx2(len, z, z);
  tanh_array(len, g, g, pairs);
  sx_dru_cpu_sigmoid_q15_avx2(len, o, o);
  size_t j = 0;
  for (; j + 16 <= len; j += 16) {
    const __m256i zj = load(z + j);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(32767), zj);
    // Both terms in 32 bits, then one saturating pack of their sum.
    const __m256i cj = load(c + j), gj = load(g + j);
    const __m256i a_lo = _mm256_mullo_epi16(cj, keep), a_hi = _mm256_mulhi_epi16(cj, keep);
    const __m256i b_lo = _mm256_mullo_epi16(zj, gj), b_hi = _mm256_mulhi_epi16(zj, gj);
    const __m256i r15 = _mm256_set1_epi32(16384), r20 = _mm256_set1_epi32(524288);
    const __m256i s0 = _mm256_add_epi32(
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(a_lo, a_hi), r15), 15),
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(b_lo, b_hi), r20), 20));
    const __m256i s1 = _mm256_add_epi32(
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(a_lo, a_hi), r15), 15),
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(b_lo, b_hi), r20), 20));
    store(c + j, _mm256_packs_epi32(s0, s1));
  }
  for (; j < len; ++j) c[j] = sx_dru_lstm_cell_q10(c[j], z[j], g[j]);
  tanh_array(len, c, z, pairs);
  j = 0;
  for (; j + 16 <= len; j += 16) store(h + j, product_shift<20>(load(z + j), load(o + j)));
  for (; j < len; ++j) h[j] = sx_dru_lstm_hidden_q10(z[j], o[j]);
}
