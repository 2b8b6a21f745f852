// LINEAR_I16 and LINEAR_ADD_I16, SSE4.1 (the two differ only in the store):
// dot products in steps of 8 by pairwise multiply-add of sign-extended
// weights with the inputs into four 32-bit lanes, the rest one product at a
// time. The row kernels compute two outputs per input load.
#include <immintrin.h>

#include "dru/cpu/linear.h"

namespace {

using sx_dru_cpu::linear_dot;
using sx_dru_cpu::linear_store;
using Task = sx_dru_cpu_linear_task_t;

inline __m128i step(const int8_t* w, const __m128i x, __m128i acc) {
  const __m128i w16 = _mm_cvtepi8_epi16(_mm_loadl_epi64((const __m128i*)w));
  return _mm_add_epi32(acc, _mm_madd_epi16(w16, x));
}

inline int32_t lane_sum(__m128i s) {
  s = _mm_hadd_epi32(s, s);
  s = _mm_hadd_epi32(s, s);
  return _mm_cvtsi128_si32(s);
}

template <bool Add>
void elements(const Task* task, size_t begin, size_t end) {
  const int64_t outs = task->out_features, in = task->in_features;
  const int64_t whole = in / 8 * 8;
  for (size_t k = begin; k < end; ++k) {
    const int64_t r = (int64_t)k / outs, o = (int64_t)k % outs;
    const int16_t* x = task->input + r * in;
    const int8_t* w = task->weights + o * in;
    __m128i acc = _mm_setzero_si128();
    for (int64_t c = 0; c < whole; c += 8) acc = step(w + c, _mm_loadu_si128((const __m128i*)(x + c)), acc);
    const int32_t sum = linear_dot(w, x, whole, in, sx_dru_wrap_add(lane_sum(acc), (int32_t)task->bias[o] * 1024));
    linear_store<Add>(task->out + (int64_t)k, sum);
  }
}

template <bool Add>
void row(const Task* task, int32_t first, int32_t stride, int last) {
  const int64_t outs = task->out_features, in = task->in_features;
  const int64_t whole = in / 8 * 8;
  const int16_t* x = task->input;
  for (int64_t o = first; o + 1 < outs; o += stride) {
    const int8_t* w0 = task->weights + o * in;
    const int8_t* w1 = w0 + in;
    __m128i a0 = _mm_setzero_si128(), a1 = a0;
    for (int64_t c = 0; c < whole; c += 8) {
      const __m128i v = _mm_loadu_si128((const __m128i*)(x + c));
      a0 = step(w0 + c, v, a0);
      a1 = step(w1 + c, v, a1);
    }
    linear_store<Add>(task->out + o,
                      linear_dot(w0, x, whole, in, sx_dru_wrap_add(lane_sum(a0), (int32_t)task->bias[o] * 1024)));
    linear_store<Add>(task->out + o + 1, linear_dot(w1, x, whole, in,
                                                    sx_dru_wrap_add(lane_sum(a1), (int32_t)task->bias[o + 1] * 1024)));
  }
  if (last && outs % 2 == 1) {
    const int64_t o = outs - 1;
    const int8_t* w = task->weights + o * in;
    __m128i acc = _mm_setzero_si128();
    for (int64_t c = 0; c < whole; c += 8) acc = step(w + c, _mm_loadu_si128((const __m128i*)(x + c)), acc);
    linear_store<Add>(task->out + o,
                      linear_dot(w, x, whole, in, sx_dru_wrap_add(lane_sum(acc), (int32_t)task->bias[o] * 1024)));
  }
}

}  // namespace

void sx_dru_cpu_linear_i16_sse41(const Task* task, size_t begin, size_t end) { elements<false>(task, begin, end); }
void sx_dru_cpu_linear_add_i16_sse41(const Task* task, size_t begin, size_t end) { elements<true>(task, begin, end); }
void sx_dru_cpu_linear_i16_sse41_row(const Task* task, int32_t first, int32_t stride, int last) {
  row<false>(task, first, stride, last);
}
void sx_dru_cpu_linear_add_i16_sse41_row(const Task* task, int32_t first, int32_t stride, int last) {
  row<true>(task, first, stride, last);
}
