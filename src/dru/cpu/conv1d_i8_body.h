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
// packed weights are 0).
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

// R rows from x (rows `in` apart) by the block whose packed weights start
// at w, over k inputs, into y (rows `outs` apart); `valid` outputs of the
// block are stored.
template <int R>
inline void tile(const int16_t* x, int64_t in, const int16_t* w, int64_t k, int32_t* y, int64_t outs,
                 int64_t valid) {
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
    if (valid == kBlock) {
      store(y + r * outs, a0[r]);
      store(y + r * outs + kLanes, a1[r]);
    } else {
      int32_t all[kBlock];
      store(all, a0[r]);
      store(all + kLanes, a1[r]);
      memcpy(y + r * outs, all, (size_t)valid * 4);
    }
  }
}

}  // namespace conv
}  // namespace

void SX_SIMD_FN(conv1d_i8)(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end) {
  using conv::kBlock;
  using conv::kRows;
  const int64_t k = (int64_t)task->taps * task->in_channels;
  const int64_t in = task->in_channels;
  const int64_t outs = task->out_channels;
  const int64_t block_values = k * kBlock;
  size_t r = begin;
  for (; r + kRows <= end; r += kRows) {
    const int16_t* x = task->input + (int64_t)r * in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0, b = 0; o < outs; o += kBlock, ++b) {
      conv::tile<kRows>(x, in, task->packed + b * block_values, k, y + o, outs, outs - o < kBlock ? outs - o : kBlock);
    }
  }
  for (; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0, b = 0; o < outs; o += kBlock, ++b) {
      conv::tile<1>(x, in, task->packed + b * block_values, k, y + o, outs, outs - o < kBlock ? outs - o : kBlock);
    }
  }
}
