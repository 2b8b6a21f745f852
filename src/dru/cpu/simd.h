// The small vector layer that the CPU kernels are written against, so that
// one kernel body (<stem>_body.h) serves every instruction set. Included
// only by the *_avx512.cpp, *_avx2.cpp and *_sse41.cpp files: the layer is
// the one their compile flags select (eight 32-bit lanes with AVX2, four
// with SSE4.1), everything has internal linkage, and SX_SIMD_FN(stem) names
// the kernel of that instruction set (sx_dru_cpu_<stem>_avx512, _avx2 or
// _sse41).
//
// Every operation is the IEEE single or two's-complement operation of the
// scalar code it replaces, lane by lane, so a body gives the bits of the
// scalar formulas it mirrors. The exceptions are named: mul_add is fused
// with AVX2 (one rounding) and two roundings with SSE4.1, and sum_lanes adds
// the lanes in an order of its own; a body that uses them gives its
// instruction set's bits, as its comment says.
//
// The integer vectors I also hold 16-bit lanes (kLanes16 of them): the
// operations named ...16 treat them so. unpacklo16 / unpackhi16 and pack16
// work within 128-bit halves, as the instructions do, so pack16 of results
// formed from unpacklo16 and unpackhi16 of the same vectors keeps the element
// order; in_order_lo / in_order_hi and narrow16 give element order for
// results that leave the registers.
#ifndef SX_DRU_CPU_SIMD_H
#define SX_DRU_CPU_SIMD_H

#include <immintrin.h>
#include <stdint.h>
#include <string.h>

namespace {
namespace simd {

#if defined(__AVX512BW__)
#define SX_SIMD_FN(stem) sx_dru_cpu_##stem##_avx512
#elif defined(__AVX2__)
#define SX_SIMD_FN(stem) sx_dru_cpu_##stem##_avx2
#elif defined(__SSE4_1__)
#define SX_SIMD_FN(stem) sx_dru_cpu_##stem##_sse41
#endif

// The AVX-512 files (the convolution's) bring their own 512-bit vectors and
// see the AVX2 layer.
#if defined(__AVX2__)
constexpr int kLanes = 8;
typedef __m256 F;
typedef __m256i I;

inline F load(const float* p) { return _mm256_loadu_ps(p); }
inline void store(float* p, F v) { _mm256_storeu_ps(p, v); }
inline I load(const int32_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
inline void store(int32_t* p, I v) { _mm256_storeu_si256((__m256i*)p, v); }
inline F set(float v) { return _mm256_set1_ps(v); }
inline I set(int32_t v) { return _mm256_set1_epi32(v); }
inline F add(F a, F b) { return _mm256_add_ps(a, b); }
inline F sub(F a, F b) { return _mm256_sub_ps(a, b); }
inline F mul(F a, F b) { return _mm256_mul_ps(a, b); }
inline F div(F a, F b) { return _mm256_div_ps(a, b); }
// b where a is NaN, as the scalar `a > b ? a : b` comparisons keep b.
inline F max(F a, F b) { return _mm256_max_ps(a, b); }
inline F min(F a, F b) { return _mm256_min_ps(a, b); }
inline F abs(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
// All ones where a is not NaN.
inline F ordered(F a) { return _mm256_cmp_ps(a, a, _CMP_ORD_Q); }
inline I bits(F a) { return _mm256_castps_si256(a); }
inline I add(I a, I b) { return _mm256_add_epi32(a, b); }
inline I mul(I a, I b) { return _mm256_mullo_epi32(a, b); }
inline I min(I a, I b) { return _mm256_min_epi32(a, b); }
inline I band(I a, I b) { return _mm256_and_si256(a, b); }
template <int n>
inline I sra(I a) { return _mm256_srai_epi32(a, n); }
template <int n>
inline I srl(I a) { return _mm256_srli_epi32(a, n); }
template <int n>
inline I sll(I a) { return _mm256_slli_epi32(a, n); }
inline F to_f32(I a) { return _mm256_cvtepi32_ps(a); }
inline I truncate(F a) { return _mm256_cvttps_epi32(a); }
inline I load_i16(const int16_t* p) { return _mm256_cvtepi16_epi32(_mm_loadu_si128((const __m128i*)p)); }
inline I load_i8(const int8_t* p) { return _mm256_cvtepi8_epi32(_mm_loadl_epi64((const __m128i*)p)); }
// The lanes saturated to 16 bits.
inline void store_i16(int16_t* p, I v) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(v, v), 0x08);
  _mm_storeu_si128((__m128i*)p, _mm256_castsi256_si128(packed));
}
inline float max_lane(F v) {
  __m128 m = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  m = _mm_max_ps(m, _mm_movehl_ps(m, m));
  m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
  return _mm_cvtss_f32(m);
}
// a b + c with one rounding.
inline F mul_add(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
// c - a b with one rounding.
inline F neg_mul_add(F a, F b, F c) { return _mm256_fnmadd_ps(a, b, c); }
// ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7)).
inline float sum_lanes(F v) {
  __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  s = _mm_hadd_ps(s, s);
  s = _mm_hadd_ps(s, s);
  return _mm_cvtss_f32(s);
}
// Comparisons give all ones where true; select takes b there, a elsewhere.
inline F greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline F less_equal(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
inline bool any(F mask) { return _mm256_movemask_ps(mask) != 0; }
inline F select(F mask, F a, F b) { return _mm256_blendv_ps(a, b, mask); }
inline F floats(I a) { return _mm256_castsi256_ps(a); }
inline I sub(I a, I b) { return _mm256_sub_epi32(a, b); }
// Lanes a[index[j]] of a table of 32-bit values.
inline I gather(const int32_t* table, I index) { return _mm256_i32gather_epi32((const int*)table, index, 4); }
inline int32_t sum_lanes(I v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_hadd_epi32(s, s);
  s = _mm_hadd_epi32(s, s);
  return _mm_cvtsi128_si32(s);
}

inline I load16(const int16_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
inline void store16(int16_t* p, I v) { _mm256_storeu_si256((__m256i*)p, v); }
// kLanes16 values sign-extended to 16 bits.
inline I widen8(const int8_t* p) { return _mm256_cvtepi8_epi16(_mm_loadu_si128((const __m128i*)p)); }
inline I set16(int16_t v) { return _mm256_set1_epi16(v); }
inline I sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
inline I adds16(I a, I b) { return _mm256_adds_epi16(a, b); }
inline I min16(I a, I b) { return _mm256_min_epi16(a, b); }
inline I max16(I a, I b) { return _mm256_max_epi16(a, b); }
template <int n>
inline I srl16(I a) { return _mm256_srli_epi16(a, n); }
template <int n>
inline I sll16(I a) { return _mm256_slli_epi16(a, n); }
// The low and high 16 bits of the 32-bit products.
inline I mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
inline I mulhi16(I a, I b) { return _mm256_mulhi_epi16(a, b); }
// a0 b0 + a1 b1 of each pair of 16-bit lanes, in its 32-bit lane.
inline I madd16(I a, I b) { return _mm256_madd_epi16(a, b); }
inline I unpacklo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
inline I unpackhi16(I a, I b) { return _mm256_unpackhi_epi16(a, b); }
// The 32-bit lanes of a and b saturated to 16 bits, within 128-bit halves.
inline I pack16(I a, I b) { return _mm256_packs_epi32(a, b); }
// The same with lo holding elements [0, kLanes) and hi the next kLanes.
inline I narrow16(I lo, I hi) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8); }
// 32-bit results from unpacklo16 (lo) and unpackhi16 (hi): elements
// [0, kLanes) and [kLanes, 2 kLanes).
inline I in_order_lo(I lo, I hi) { return _mm256_permute2x128_si256(lo, hi, 0x20); }
inline I in_order_hi(I lo, I hi) { return _mm256_permute2x128_si256(lo, hi, 0x31); }
// The low and the high kLanes 16-bit lanes sign-extended to 32 bits.
inline I widen_lo16(I a) { return _mm256_cvtepi16_epi32(_mm256_castsi256_si128(a)); }
inline I widen_hi16(I a) { return _mm256_cvtepi16_epi32(_mm256_extracti128_si256(a, 1)); }
inline I subs16(I a, I b) { return _mm256_subs_epi16(a, b); }
// The table entries of the non-negative 16-bit indices of `index`, in the
// lanes of unpacklo16(index, 0) and unpackhi16(index, 0).
inline void gather16_unpacked(const int32_t* table, I index, I* lo, I* hi) {
  *lo = gather(table, unpacklo16(index, set(0)));
  *hi = gather(table, unpackhi16(index, set(0)));
}
// A table split in two by the bits of its non-negative 16-bit indices k:
// high[k >> n] and low[k & (2^n - 1)], in element order (elements [0,
// kLanes), then the rest).
template <int n>
inline void gather16_split(const int32_t* high, const int32_t* low, I index, I high_entries[2], I low_entries[2]) {
  const I halves[2] = {widen_lo16(index), widen_hi16(index)};
  for (int h = 0; h < 2; ++h) {
    high_entries[h] = gather(high, srl<n>(halves[h]));
    low_entries[h] = gather(low, band(halves[h], set((1 << n) - 1)));
  }
}
inline int16_t max_lane16(I v) {
  __m128i m = _mm_max_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0xB1));
  m = _mm_max_epi16(m, _mm_shufflelo_epi16(m, 0xB1));
  return (int16_t)_mm_extract_epi16(m, 0);
}

// 64-bit lanes (kLanes / 2 of them).
inline I set64(int64_t v) { return _mm256_set1_epi64x(v); }
inline I add64(I a, I b) { return _mm256_add_epi64(a, b); }
template <int n>
inline I srl64(I a) { return _mm256_srli_epi64(a, n); }
template <int n>
inline I sll64(I a) { return _mm256_slli_epi64(a, n); }
// The unsigned 64-bit products of the even 32-bit lanes.
inline I mul_even_u32(I a, I b) { return _mm256_mul_epu32(a, b); }
// The even 32-bit lanes of a with the odd ones of b.
inline I blend_odd(I a, I b) { return _mm256_blend_epi32(a, b, 0xAA); }
inline int64_t sum_lanes64(I v) {
  int64_t lanes[4];
  _mm256_storeu_si256((__m256i*)lanes, v);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
#elif defined(__SSE4_1__)
constexpr int kLanes = 4;
typedef __m128 F;
typedef __m128i I;

inline F load(const float* p) { return _mm_loadu_ps(p); }
inline void store(float* p, F v) { _mm_storeu_ps(p, v); }
inline I load(const int32_t* p) { return _mm_loadu_si128((const __m128i*)p); }
inline void store(int32_t* p, I v) { _mm_storeu_si128((__m128i*)p, v); }
inline F set(float v) { return _mm_set1_ps(v); }
inline I set(int32_t v) { return _mm_set1_epi32(v); }
inline F add(F a, F b) { return _mm_add_ps(a, b); }
inline F sub(F a, F b) { return _mm_sub_ps(a, b); }
inline F mul(F a, F b) { return _mm_mul_ps(a, b); }
inline F div(F a, F b) { return _mm_div_ps(a, b); }
inline F max(F a, F b) { return _mm_max_ps(a, b); }
inline F min(F a, F b) { return _mm_min_ps(a, b); }
inline F abs(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
inline F ordered(F a) { return _mm_cmpord_ps(a, a); }
inline I bits(F a) { return _mm_castps_si128(a); }
inline I add(I a, I b) { return _mm_add_epi32(a, b); }
inline I mul(I a, I b) { return _mm_mullo_epi32(a, b); }
inline I min(I a, I b) { return _mm_min_epi32(a, b); }
inline I band(I a, I b) { return _mm_and_si128(a, b); }
template <int n>
inline I sra(I a) { return _mm_srai_epi32(a, n); }
template <int n>
inline I srl(I a) { return _mm_srli_epi32(a, n); }
template <int n>
inline I sll(I a) { return _mm_slli_epi32(a, n); }
inline F to_f32(I a) { return _mm_cvtepi32_ps(a); }
inline I truncate(F a) { return _mm_cvttps_epi32(a); }
inline I load_i16(const int16_t* p) { return _mm_cvtepi16_epi32(_mm_loadl_epi64((const __m128i*)p)); }
inline I load_i8(const int8_t* p) {
  int32_t four;
  memcpy(&four, p, 4);
  return _mm_cvtepi8_epi32(_mm_cvtsi32_si128(four));
}
inline void store_i16(int16_t* p, I v) { _mm_storel_epi64((__m128i*)p, _mm_packs_epi32(v, v)); }
inline float max_lane(F v) {
  __m128 m = _mm_max_ps(v, _mm_movehl_ps(v, v));
  m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
  return _mm_cvtss_f32(m);
}
// a b + c and c - a b, each as a product and a separate sum.
inline F mul_add(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
inline F neg_mul_add(F a, F b, F c) { return _mm_sub_ps(c, _mm_mul_ps(a, b)); }
// (s0 + s1) + (s2 + s3).
inline float sum_lanes(F s) {
  s = _mm_hadd_ps(s, s);
  s = _mm_hadd_ps(s, s);
  return _mm_cvtss_f32(s);
}
inline F greater(F a, F b) { return _mm_cmpgt_ps(a, b); }
inline F less_equal(F a, F b) { return _mm_cmple_ps(a, b); }
inline bool any(F mask) { return _mm_movemask_ps(mask) != 0; }
inline F select(F mask, F a, F b) { return _mm_blendv_ps(a, b, mask); }
inline F floats(I a) { return _mm_castsi128_ps(a); }
inline I sub(I a, I b) { return _mm_sub_epi32(a, b); }
inline I gather(const int32_t* table, I index) {
  alignas(16) int32_t k[4];
  _mm_store_si128((__m128i*)k, index);
  return _mm_setr_epi32(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
}
inline int32_t sum_lanes(I s) {
  s = _mm_hadd_epi32(s, s);
  s = _mm_hadd_epi32(s, s);
  return _mm_cvtsi128_si32(s);
}

inline I load16(const int16_t* p) { return _mm_loadu_si128((const __m128i*)p); }
inline void store16(int16_t* p, I v) { _mm_storeu_si128((__m128i*)p, v); }
inline I widen8(const int8_t* p) { return _mm_cvtepi8_epi16(_mm_loadl_epi64((const __m128i*)p)); }
inline I set16(int16_t v) { return _mm_set1_epi16(v); }
inline I sub16(I a, I b) { return _mm_sub_epi16(a, b); }
inline I adds16(I a, I b) { return _mm_adds_epi16(a, b); }
inline I min16(I a, I b) { return _mm_min_epi16(a, b); }
inline I max16(I a, I b) { return _mm_max_epi16(a, b); }
template <int n>
inline I srl16(I a) { return _mm_srli_epi16(a, n); }
template <int n>
inline I sll16(I a) { return _mm_slli_epi16(a, n); }
inline I mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
inline I mulhi16(I a, I b) { return _mm_mulhi_epi16(a, b); }
inline I madd16(I a, I b) { return _mm_madd_epi16(a, b); }
inline I unpacklo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
inline I unpackhi16(I a, I b) { return _mm_unpackhi_epi16(a, b); }
inline I pack16(I a, I b) { return _mm_packs_epi32(a, b); }
inline I narrow16(I lo, I hi) { return _mm_packs_epi32(lo, hi); }
inline I in_order_lo(I lo, I) { return lo; }
inline I in_order_hi(I, I hi) { return hi; }
inline I widen_lo16(I a) { return _mm_cvtepi16_epi32(a); }
inline I widen_hi16(I a) { return _mm_cvtepi16_epi32(_mm_srli_si128(a, 8)); }
inline I subs16(I a, I b) { return _mm_subs_epi16(a, b); }
inline void gather16_unpacked(const int32_t* table, I index, I* lo, I* hi) {
  alignas(16) uint16_t k[8];
  _mm_store_si128((__m128i*)k, index);
  *lo = _mm_setr_epi32(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
  *hi = _mm_setr_epi32(table[k[4]], table[k[5]], table[k[6]], table[k[7]]);
}
template <int n>
inline void gather16_split(const int32_t* high, const int32_t* low, I index, I high_entries[2], I low_entries[2]) {
  alignas(16) int16_t k[8];
  _mm_store_si128((__m128i*)k, index);
  for (int h = 0; h < 2; ++h) {
    const int16_t* q = k + 4 * h;
    high_entries[h] = _mm_setr_epi32(high[q[0] >> n], high[q[1] >> n], high[q[2] >> n], high[q[3] >> n]);
    const int mask = (1 << n) - 1;
    low_entries[h] = _mm_setr_epi32(low[q[0] & mask], low[q[1] & mask], low[q[2] & mask], low[q[3] & mask]);
  }
}
inline int16_t max_lane16(I m) {
  m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_max_epi16(m, _mm_shuffle_epi32(m, 0xB1));
  m = _mm_max_epi16(m, _mm_shufflelo_epi16(m, 0xB1));
  return (int16_t)_mm_extract_epi16(m, 0);
}

inline I set64(int64_t v) { return _mm_set1_epi64x(v); }
inline I add64(I a, I b) { return _mm_add_epi64(a, b); }
template <int n>
inline I srl64(I a) { return _mm_srli_epi64(a, n); }
template <int n>
inline I sll64(I a) { return _mm_slli_epi64(a, n); }
inline I mul_even_u32(I a, I b) { return _mm_mul_epu32(a, b); }
inline I blend_odd(I a, I b) { return _mm_blend_epi16(a, b, 0xCC); }
inline int64_t sum_lanes64(I v) {
  int64_t lanes[2];
  _mm_storeu_si128((__m128i*)lanes, v);
  return lanes[0] + lanes[1];
}
#else
#error "simd.h is for the AVX2 and SSE4.1 kernel files"
#endif
constexpr int kLanes16 = 2 * kLanes;

// sx_dru_f32_to_i16_sat lane by lane: NaN gives 0, the ends saturate, the
// rest is truncated toward zero.
inline I f32_to_i16_sat(F v) {
  const F clamped = min(max(v, set(-32768.0f)), set(32767.0f));
  return band(truncate(clamped), bits(ordered(v)));
}

}  // namespace simd
}  // namespace

#endif  // SX_DRU_CPU_SIMD_H
