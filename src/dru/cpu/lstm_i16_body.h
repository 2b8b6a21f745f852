// LSTM_I16 and the table sigmoid, one body for AVX2 and SSE4.1: kLanes16
// elements per step, the rest one at a time with the scalar formulas.
// Sigmoid: clamp to [-8192, 8128], u = x & 16383, k = u >> 6, f = u & 63;
// the pair (T[k], T[k + 1]) is fetched as one 32-bit value and one pairwise
// multiply-add with (64 - f, f) interpolates, >> 6. tanh(x) = 2 S(sat16(2x))
// - 32768, formed as (S - 16384) << 1 in 16 bits (S lies in [11, 32755]).
// The cell step runs on 32-bit products from 16-bit low and high multiplies.
// Each step unpacks to 32 bits with unpacklo16 / unpackhi16 and packs back
// with pack16, which keeps the element order.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using simd::I;

inline I sigmoid_lanes(I x, const int32_t* pairs) {
  using namespace simd;
  x = min16(max16(x, set16(-8192)), set16(8128));
  const I u = band(x, set16(16383));
  const I k = srl16<6>(u);
  const I f = band(u, set16(63));
  const I g = sub16(set16(64), f);
  I t_lo, t_hi;
  gather16_unpacked(pairs, k, &t_lo, &t_hi);
  const I s_lo = srl<6>(madd16(t_lo, unpacklo16(g, f)));
  const I s_hi = srl<6>(madd16(t_hi, unpackhi16(g, f)));
  return pack16(s_lo, s_hi);
}

inline I tanh_lanes(I x, const int32_t* pairs) {
  const I s = sigmoid_lanes(simd::adds16(x, x), pairs);
  return simd::sll16<1>(simd::sub16(s, simd::set16(16384)));
}

// The 32-bit products a b of the low and high halves' elements.
inline I products_lo(I a, I b) { return simd::unpacklo16(simd::mullo16(a, b), simd::mulhi16(a, b)); }
inline I products_hi(I a, I b) { return simd::unpackhi16(simd::mullo16(a, b), simd::mulhi16(a, b)); }

// (p + 2^(shift-1)) >> shift of 32-bit products p.
template <int shift>
inline I round_shift(I p) {
  return simd::sra<shift>(simd::add(p, simd::set(1 << (shift - 1))));
}

void tanh_array(size_t count, const int16_t* source, int16_t* destination, const int32_t* pairs) {
  size_t j = 0;
  for (; j + simd::kLanes16 <= count; j += simd::kLanes16) {
    simd::store16(destination + j, tanh_lanes(simd::load16(source + j), pairs));
  }
  for (; j < count; ++j) destination[j] = sx_dru_tanh_q15(source[j]);
}

}  // namespace

void SX_SIMD_FN(sigmoid_q15)(size_t count, const int16_t* source, int16_t* destination) {
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  size_t j = 0;
  for (; j + simd::kLanes16 <= count; j += simd::kLanes16) {
    simd::store16(destination + j, sigmoid_lanes(simd::load16(source + j), pairs));
  }
  for (; j < count; ++j) destination[j] = sx_dru_sigmoid_q15(source[j]);
}

void SX_SIMD_FN(lstm_i16)(const sx_dru_cpu_lstm_task_t* task, size_t first, size_t end) {
  using simd::load16;
  const int32_t* pairs = sx_dru_cpu_sigmoid_pair_table();
  const size_t len = end - first;
  int16_t* z = task->gates + first;
  int16_t* g = z + task->count;
  int16_t* o = g + task->count;
  int16_t* c = task->cell + first;
  int16_t* h = task->out + first;
  SX_SIMD_FN(sigmoid_q15)(len, z, z);
  tanh_array(len, g, g, pairs);
  SX_SIMD_FN(sigmoid_q15)(len, o, o);
  size_t j = 0;
  for (; j + simd::kLanes16 <= len; j += simd::kLanes16) {
    const I zj = load16(z + j), cj = load16(c + j), gj = load16(g + j);
    const I keep = simd::sub16(simd::set16(32767), zj);
    // Both terms in 32 bits, then one saturating pack of their sum.
    const I s0 = simd::add(round_shift<15>(products_lo(cj, keep)), round_shift<20>(products_lo(zj, gj)));
    const I s1 = simd::add(round_shift<15>(products_hi(cj, keep)), round_shift<20>(products_hi(zj, gj)));
    simd::store16(c + j, simd::pack16(s0, s1));
  }
  for (; j < len; ++j) c[j] = sx_dru_lstm_cell_q10(c[j], z[j], g[j]);
  tanh_array(len, c, z, pairs);
  for (j = 0; j + simd::kLanes16 <= len; j += simd::kLanes16) {
    const I zj = load16(z + j), oj = load16(o + j);
    simd::store16(h + j, simd::pack16(round_shift<20>(products_lo(zj, oj)), round_shift<20>(products_hi(zj, oj))));
  }
  for (; j < len; ++j) h[j] = sx_dru_lstm_hidden_q10(z[j], o[j]);
}
