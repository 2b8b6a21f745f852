// The small vector layer that the pass kernels between the convolutions are
// written against, so that one kernel body serves every instruction set.
// Included only by the *_avx512.cpp, *_avx2.cpp and *_sse41.cpp files: the
// layer is the one their compile flags select (eight 32-bit lanes with AVX2,
// four with SSE4.1), everything has internal linkage, and SX_SIMD_FN(stem)
// names the kernel of that instruction set (sx_dru_cpu_<stem>_avx512, _avx2
// or _sse41).
//
// Every operation is the IEEE single or two's-complement operation of the
// scalar code it replaces, lane by lane, so a body gives the bits of the
// scalar formulas it mirrors.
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
#else
#error "simd.h is for the AVX2 and SSE4.1 kernel files"
#endif

// sx_dru_f32_to_i16_sat lane by lane: NaN gives 0, the ends saturate, the
// rest is truncated toward zero.
inline I f32_to_i16_sat(F v) {
  const F clamped = min(max(v, set(-32768.0f)), set(32767.0f));
  return band(truncate(clamped), bits(ordered(v)));
}

}  // namespace simd
}  // namespace

#endif  // SX_DRU_CPU_SIMD_H
