// LSTM_I16 and the table sigmoid, SSE4.1: eight elements per step, the rest
// one at a time with the scalar formulas.
// Sigmoid: clamp to [-8192, 8128], u = x & 16383, k = u >> 6, f = u & 63;
// the pair (T[k], T[k + 1]) is fetched lane by lane as one 32-bit value and one pairwise
// multiply-add with (64 - f, f) interpolates, >> 6. tanh(x) = 2 S(sat16(2x))
// - 32768, formed as (S - 16384) << 1 in 16 bits (S lies in [11, 32755]).
// The cell step runs on 32-bit products from 16-bit low and high multiplies.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

inline __m128i sigmoid8(__m128i x, const int32_t* pairs) {
  x = _mm_min_epi16(_mm_max_epi16(x, _mm_set1_epi16(-8192)), _mm_set1_epi16(8128));
  const __m128i u = _mm_and_si128(x, _mm_set1_epi16(16383));
  const __m128i k = _mm_srli_epi16(u, 6);
  const __m128i f = _mm_and_si128(u, _mm_set1_epi16(63));
  const __m128i g = _mm_sub_epi16(_mm_set1_epi16(64), f);
  alignas(16) int16_t index[8];
  _mm_store_si128((__m128i*)index, k);
  const __m128i t_lo = _mm_setr_epi32(pairs[index[0]], pairs[index[1]], pairs[index[2]], pairs[index[3]]);
  const __m128i t_hi = _mm_setr_epi32(pairs[index[4]], pairs[index[5]], pairs[index[6]], pairs[index[7]]);
  const __m128i s_lo = _mm_srli_epi32(_mm_madd_epi16(t_lo, _mm_unpacklo_epi16(g, f)), 6);
  const __m128i s_hi = _mm_srli_epi32(_mm_madd_epi16(t_hi, _mm_unpackhi_epi16(g, f)), 6);
  return _mm_packs_epi32(s_lo, s_hi);
}

inline __m128i tanh8(__m128i x, const int32_t* pairs) {
  const __m128i s = sigmoid8(_mm_adds_epi16(x, x), pairs);
  return _mm_slli_epi16(_mm_sub_epi16(s, _mm_set1_epi16(16384)), 1);
}

// (a b + 2^(shift-1)) >> shift in 32-bit lanes, packed with saturation.
template <int shift>
inline __m128i product_shift(__m128i a, __m128i b) {
  const __m128i lo = _mm_mullo_epi16(a, b), hi = _mm_mulhi_epi16(a, b);
  const __m128i half = _mm_set1_epi32(1 << (shift - 1));
  const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), half), shift);
  const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), half), shift);
  return _mm_packs_epi32(p0, p1);
}

inline __m128i load(const int16_t* p) { return _mm_loadu_si128((const __m128i*)p); }
inline void store(int16_t* p, __m128i v) { _mm_storeu_si128((__m128i*)p, v); }

void tanh_array(size_t count, const int16_t* source, int16_t* destination, const int32_t* pairs) {
  size_t j = 0;
  for (; j + 8 <= count; j += 8) store(destination + j, tanh8(load(source + j), pairs));
  for (; j < count; ++j) destination[j] = sx_dru_tanh_q15(source[j]);
}

}  // namespace

void sx_dru_cpu_sigmoid_q15_sse41(size_t count, const int16_t* source, int16_t* destination) {
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  size_t j = 0;
  for (; j + 8 <= count; j += 8) store(destination + j, sigmoid8(load(source + j), pairs));
  for (; j < count; ++j) destination[j] = sx_dru_sigmoid_q15(source[j]);
}

void sx_dru_cpu_lstm_i16_sse41(const sx_dru_cpu_lstm_task_t* task, size_t first, size_t end) {
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  const size_t len = end - first;
  int16_t* z = task->gates + first;
  int16_t* g = z + task->count;
  int16_t* o = g + task->count;
  int16_t* c = task->cell + first;
  int16_t* h = task->out + first;
  sx_dru_cpu_sigmoid_q15_sse41(len, z, z);
  tanh_array(len, g, g, pairs);
  sx_dru_cpu_sigmoid_q15_sse41(len, o, o);
  size_t j = 0;
  for (; j + 8 <= len; j += 8) {
    const __m128i zj = load(z + j);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(32767), zj);
    // Both terms in 32 bits, then one saturating pack of their sum.
    const __m128i cj = load(c + j), gj = load(g + j);
    const __m128i a_lo = _mm_mullo_epi16(cj, keep), a_hi = _mm_mulhi_epi16(cj, keep);
    const __m128i b_lo = _mm_mullo_epi16(zj, gj), b_hi = _mm_mulhi_epi16(zj, gj);
    const __m128i r15 = _mm_set1_epi32(16384), r20 = _mm_set1_epi32(524288);
    const __m128i s0 = _mm_add_epi32(
        _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(a_lo, a_hi), r15), 15),
        _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(b_lo, b_hi), r20), 20));
    const __m128i s1 = _mm_add_epi32(
        _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(a_lo, a_hi), r15), 15),
        _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(b_lo, b_hi), r20), 20));
    store(c + j, _mm_packs_epi32(s0, s1));
  }
  for (; j < len; ++j) c[j] = sx_dru_lstm_cell_q10(c[j], z[j], g[j]);
  tanh_array(len, c, z, pairs);
  j = 0;
  for (; j + 8 <= len; j += 8) store(h + j, product_shift<20>(load(z + j), load(o + j)));
  for (; j < len; ++j) h[j] = sx_dru_lstm_hidden_q10(z[j], o[j]);
}
