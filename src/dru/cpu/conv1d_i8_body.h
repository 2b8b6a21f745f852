// CONV1D_I8's vector kernel, one body for AVX-512, AVX2 and SSE4.1, over
// output rows [begin, end). The weights come packed once per call
// (task->packed): for each block of kBlock outputs and each pair of inputs
// (k, k + 1), the block's weight pairs as int16, so that one pairwise
// multiply-add of a weight vector with the input pair broadcast to every
// lane adds w[o][k] x[k] + w[o][k + 1] x[k + 1] into the sum of each output
// o of the vector.
// A register tile of kRows rows by one block (2 kRows accumulators: twelve
// rows with the 32 registers of AVX-512, six with the 16 of AVX2 and
// SSE4.1) runs over K with no horizontal sums; the last rows of a share go
// one at a time, and a last partial block stores only its outputs (its
// packed weights are 0). With task->out16 the store is fused: each tile's
// sums get the bias and the int16 conversion as they leave the kernel,
// instead of a pass of their own over the whole output afterwards; with
// task->f32 the float steps that follow the convolution are fused the same
// way.
// Integer sums wrap, so the order of the additions does not change a bit.
#include <string.h>

#include "dru/cpu/cpu_kernels.h"

namespace {
namespace conv {

#if defined(__AVX512BW__)
typedef __m512i V;
constexpr int kRows = 12;
inline V load(const int16_t* p) { return _mm512_loadu_si512(p); }
inline void store(int32_t* p, V v) { _mm512_storeu_si512(p, v); }
inline V zero() { return _mm512_setzero_si512(); }
inline V pair(const int16_t* x) {
  int32_t v;
  memcpy(&v, x, 4);
  return _mm512_set1_epi32(v);
}
inline V madd_add(V acc, V w, V x) { return _mm512_add_epi32(acc, _mm512_madd_epi16(w, x)); }
inline V load32(const int32_t* p) { return _mm512_loadu_si512(p); }
inline V add(V a, V b) { return _mm512_add_epi32(a, b); }
inline V q17_to_q10(V v) {
  return _mm512_add_epi32(_mm512_srai_epi32(v, 7), _mm512_srli_epi32(_mm512_and_si512(v, _mm512_set1_epi32(127)), 6));
}
// lo's lanes then hi's, saturated to int16.
inline V narrow16(V lo, V hi) {
  return _mm512_permutexvar_epi64(_mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0), _mm512_packs_epi32(lo, hi));
}
inline void store16(int16_t* p, V v) { _mm512_storeu_si512(p, v); }
typedef __m512 F;
inline F to_f32(V v) { return _mm512_cvtepi32_ps(v); }
inline F fset(float v) { return _mm512_set1_ps(v); }
inline F fload(const float* p) { return _mm512_loadu_ps(p); }
inline void fstore(float* p, F v) { _mm512_storeu_ps(p, v); }
inline F fmul(F a, F b) { return _mm512_mul_ps(a, b); }
inline F fadd(F a, F b) { return _mm512_add_ps(a, b); }
#elif defined(__AVX2__)
typedef __m256i V;
constexpr int kRows = 6;
inline V load(const int16_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
inline void store(int32_t* p, V v) { _mm256_storeu_si256((__m256i*)p, v); }
inline V zero() { return _mm256_setzero_si256(); }
inline V pair(const int16_t* x) {
  int32_t v;
  memcpy(&v, x, 4);
  return _mm256_set1_epi32(v);
}
inline V madd_add(V acc, V w, V x) { return _mm256_add_epi32(acc, _mm256_madd_epi16(w, x)); }
inline V load32(const int32_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
inline V add(V a, V b) { return _mm256_add_epi32(a, b); }
inline V q17_to_q10(V v) {
  return _mm256_add_epi32(_mm256_srai_epi32(v, 7), _mm256_srli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(127)), 6));
}
inline V narrow16(V lo, V hi) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8); }
inline void store16(int16_t* p, V v) { _mm256_storeu_si256((__m256i*)p, v); }
typedef __m256 F;
inline F to_f32(V v) { return _mm256_cvtepi32_ps(v); }
inline F fset(float v) { return _mm256_set1_ps(v); }
inline F fload(const float* p) { return _mm256_loadu_ps(p); }
inline void fstore(float* p, F v) { _mm256_storeu_ps(p, v); }
inline F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
inline F fadd(F a, F b) { return _mm256_add_ps(a, b); }
#else
typedef __m128i V;
constexpr int kRows = 6;
inline V load(const int16_t* p) { return _mm_loadu_si128((const __m128i*)p); }
inline void store(int32_t* p, V v) { _mm_storeu_si128((__m128i*)p, v); }
inline V zero() { return _mm_setzero_si128(); }
inline V pair(const int16_t* x) {
  int32_t v;
  memcpy(&v, x, 4);
  return _mm_set1_epi32(v);
}
inline V madd_add(V acc, V w, V x) { return _mm_add_epi32(acc, _mm_madd_epi16(w, x)); }
inline V load32(const int32_t* p) { return _mm_loadu_si128((const __m128i*)p); }
inline V add(V a, V b) { return _mm_add_epi32(a, b); }
inline V q17_to_q10(V v) {
  return _mm_add_epi32(_mm_srai_epi32(v, 7), _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(127)), 6));
}
inline V narrow16(V lo, V hi) { return _mm_packs_epi32(lo, hi); }
inline void store16(int16_t* p, V v) { _mm_storeu_si128((__m128i*)p, v); }
typedef __m128 F;
inline F to_f32(V v) { return _mm_cvtepi32_ps(v); }
inline F fset(float v) { return _mm_set1_ps(v); }
inline F fload(const float* p) { return _mm_loadu_ps(p); }
inline void fstore(float* p, F v) { _mm_storeu_ps(p, v); }
inline F fmul(F a, F b) { return _mm_mul_ps(a, b); }
inline F fadd(F a, F b) { return _mm_add_ps(a, b); }
#endif
// Outputs per vector and per block (two vectors).
constexpr int64_t kLanes = sizeof(V) / 4;
constexpr int64_t kBlock = 2 * kLanes;
#if defined(__AVX512BW__)
static_assert(kBlock == SX_DRU_CPU_CONV_BLOCK_AVX512, "packing and kernel disagree on the block");
#elif defined(__AVX2__)
static_assert(kBlock == SX_DRU_CPU_CONV_BLOCK_AVX2, "packing and kernel disagree on the block");
#else
static_assert(kBlock == SX_DRU_CPU_CONV_BLOCK_SSE41, "packing and kernel disagree on the block");
#endif

// Where a tile's sums go: the sums themselves (Sums), or the fused store
// (Fused: plus the block's Q17 bias, to Q10 int16 as I32_TO_I16 rounds and
// saturates). `o` is the block's first output, `valid` of its outputs are
// stored; row r goes `r * outs` elements on.
struct Sums {
  int32_t* y;
  void operator()(int64_t at, int64_t o, int64_t valid, V lo, V hi) const {
    if (valid == kBlock) {
      store(y + at + o, lo);
      store(y + at + o + kLanes, hi);
    } else {
      int32_t all[kBlock];
      store(all, lo);
      store(all + kLanes, hi);
      memcpy(y + at + o, all, (size_t)valid * 4);
    }
  }
};

struct Fused {
  int16_t* y;
  const int32_t* bias;
  void operator()(int64_t at, int64_t o, int64_t valid, V lo, V hi) const {
    const V q = narrow16(q17_to_q10(add(lo, load32(bias + o))), q17_to_q10(add(hi, load32(bias + o + kLanes))));
    if (valid == kBlock) {
      store16(y + at + o, q);
    } else {
      int16_t all[kBlock];
      store16(all, q);
      memcpy(y + at + o, all, (size_t)valid * 2);
    }
  }
};

// The float store: each sum as the nearest f32 (as I32_TO_F32), then the
// stages in order, one f32 product or sum per element each (as the
// operators' kernels), then written, or added to `into` (as ADD_F32). Rows
// are padded to whole blocks, so a partial block reads no further than
// its own row.
struct Float {
  const sx_dru_cpu_conv_f32_store_t* s;
  F stage(int i, int64_t o, F v) const {
    const sx_dru_cpu_f32_stage_t& g = s->stage[i];
    switch (g.kind) {
      case SX_DRU_CPU_F32_MUL_SCALAR:
        return fmul(v, fset(g.scalar));
      case SX_DRU_CPU_F32_MUL_ROW:
        return fmul(v, fload(g.row + o));
      default:
        return fadd(v, fload(g.row + o));
    }
  }
  void operator()(int64_t at, int64_t o, int64_t valid, V lo, V hi) const {
    F a = to_f32(lo), b = to_f32(hi);
    for (int i = 0; i < s->stages; ++i) {
      a = stage(i, o, a);
      b = stage(i, o + kLanes, b);
    }
    float* y = (s->into != nullptr ? s->into : s->out) + at + o;
    if (valid == kBlock) {
      if (s->into != nullptr) {
        a = fadd(fload(y), a);
        b = fadd(fload(y + kLanes), b);
      }
      fstore(y, a);
      fstore(y + kLanes, b);
      return;
    }
    float all[kBlock] = {};
    if (s->into != nullptr) memcpy(all, y, (size_t)valid * 4);
    if (s->into != nullptr) {
      a = fadd(fload(all), a);
      b = fadd(fload(all + kLanes), b);
    }
    fstore(all, a);
    fstore(all + kLanes, b);
    memcpy(y, all, (size_t)valid * 4);
  }
};

// The sums of R rows from x (rows `in` apart) by the block whose packed
// weights start at w, over k inputs: sums[r] and sums[R + r] hold row r's
// two vectors. Kept out of line so that every store gets the same loop,
// with all the registers for its accumulators (inlined next to the fused
// store, the compiler spills them).
template <int R>
__attribute__((noinline)) void accumulate(const int16_t* x, int64_t in, const int16_t* w, int64_t k, V* sums) {
  V a0[R], a1[R];
#pragma GCC unroll 12
  for (int r = 0; r < R; ++r) a0[r] = a1[r] = zero();
  for (int64_t j = 0; j < k; j += 2, w += 2 * kBlock) {
    const V w0 = load(w), w1 = load(w + 2 * kLanes);
#pragma GCC unroll 12
    for (int r = 0; r < R; ++r) {
      const V v = pair(x + r * in + j);
      a0[r] = madd_add(a0[r], w0, v);
      a1[r] = madd_add(a1[r], w1, v);
    }
  }
#pragma GCC unroll 12
  for (int r = 0; r < R; ++r) {
    sums[r] = a0[r];
    sums[R + r] = a1[r];
  }
}

// A tile of R rows by the block of outputs from o, stored for rows from
// `at` (rows `outs` apart).
template <int R, typename Store>
inline void tile(const int16_t* x, int64_t in, const int16_t* w, int64_t k, const Store& out, int64_t at,
                 int64_t outs, int64_t o, int64_t valid) {
  V sums[2 * R];
  accumulate<R>(x, in, w, k, sums);
#pragma GCC unroll 12
  for (int r = 0; r < R; ++r) out(at + r * outs, o, valid, sums[r], sums[R + r]);
}

// Rows [begin, end): register tiles of kRows rows, then one row at a time.
template <typename Store>
void rows(const sx_dru_cpu_conv_task_t* task, const Store& out, size_t begin, size_t end) {
  const int64_t k = (int64_t)task->taps * task->in_channels;
  const int64_t in = task->in_channels;
  const int64_t outs = task->out_channels;
  const int64_t block_values = k * kBlock;
  size_t r = begin;
  for (; r + kRows <= end; r += kRows) {
    const int16_t* x = task->input + (int64_t)r * in;
    for (int64_t o = 0, b = 0; o < outs; o += kBlock, ++b) {
      tile<kRows>(x, in, task->packed + b * block_values, k, out, (int64_t)r * outs, outs, o,
                  outs - o < kBlock ? outs - o : kBlock);
    }
  }
  for (; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * in;
    for (int64_t o = 0, b = 0; o < outs; o += kBlock, ++b) {
      tile<1>(x, in, task->packed + b * block_values, k, out, (int64_t)r * outs, outs, o,
              outs - o < kBlock ? outs - o : kBlock);
    }
  }
}

}  // namespace conv
}  // namespace

void SX_SIMD_FN(conv1d_i8)(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end) {
  if (task->out16 != nullptr) {
    conv::rows(task, conv::Fused{task->out16, task->bias}, begin, end);
  } else if (task->f32 != nullptr) {
    conv::rows(task, conv::Float{task->f32}, begin, end);
  } else {
    conv::rows(task, conv::Sums{task->out}, begin, end);
  }
}
