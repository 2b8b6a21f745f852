// LINEAR_I16 and LINEAR_ADD_I16, one body for AVX2 and SSE4.1 (the two
// operators differ only in the store): dot products in steps of kLanes16 by
// pairwise multiply-add of sign-extended weights with the inputs into kLanes
// 32-bit lanes, the rest one product at a time. The row kernels compute two
// outputs per input load. Sums wrap, so the lanes' order does not matter.
#include "dru/cpu/linear.h"

namespace {

using sx_dru_cpu::linear_dot;
using sx_dru_cpu::linear_store;
using Task = sx_dru_cpu_linear_task_t;

inline simd::I step(const int8_t* w, simd::I x, simd::I acc) {
  return simd::add(acc, simd::madd16(simd::widen8(w), x));
}

// The products of elements [0, whole) of w and x.
inline simd::I dot(const int8_t* w, const int16_t* x, int64_t whole) {
  simd::I acc = simd::set(0);
  for (int64_t c = 0; c < whole; c += simd::kLanes16) acc = step(w + c, simd::load16(x + c), acc);
  return acc;
}

// Output o from its vector sum: the bias, the rest of the products, the store.
template <bool Add>
inline void finish(const Task* task, const int8_t* w, const int16_t* x, int64_t whole, int16_t* y, int64_t o,
                   simd::I acc) {
  const int32_t bias = (int32_t)task->bias[o] * 1024;
  linear_store<Add>(y, linear_dot(w, x, whole, task->in_features, sx_dru_wrap_add(simd::sum_lanes(acc), bias)));
}

template <bool Add>
void elements(const Task* task, size_t begin, size_t end) {
  const int64_t outs = task->out_features, in = task->in_features;
  const int64_t whole = in / simd::kLanes16 * simd::kLanes16;
  for (size_t k = begin; k < end; ++k) {
    const int64_t r = (int64_t)k / outs, o = (int64_t)k % outs;
    const int16_t* x = task->input + r * in;
    const int8_t* w = task->weights + o * in;
    finish<Add>(task, w, x, whole, task->out + (int64_t)k, o, dot(w, x, whole));
  }
}

template <bool Add>
void row(const Task* task, int32_t first, int32_t stride, int last) {
  const int64_t outs = task->out_features, in = task->in_features;
  const int64_t whole = in / simd::kLanes16 * simd::kLanes16;
  const int16_t* x = task->input;
  for (int64_t o = first; o + 1 < outs; o += stride) {
    const int8_t* w0 = task->weights + o * in;
    const int8_t* w1 = w0 + in;
    simd::I a0 = simd::set(0), a1 = a0;
    for (int64_t c = 0; c < whole; c += simd::kLanes16) {
      const simd::I v = simd::load16(x + c);
      a0 = step(w0 + c, v, a0);
      a1 = step(w1 + c, v, a1);
    }
    finish<Add>(task, w0, x, whole, task->out + o, o, a0);
    finish<Add>(task, w1, x, whole, task->out + o + 1, o + 1, a1);
  }
  if (last && outs % 2 == 1) {
    const int64_t o = outs - 1;
    const int8_t* w = task->weights + o * in;
    finish<Add>(task, w, x, whole, task->out + o, o, dot(w, x, whole));
  }
}

}  // namespace

void SX_SIMD_FN(linear_i16)(const Task* task, size_t begin, size_t end) { elements<false>(task, begin, end); }
void SX_SIMD_FN(linear_add_i16)(const Task* task, size_t begin, size_t end) { elements<true>(task, begin, end); }
void SX_SIMD_FN(linear_i16_row)(const Task* task, int32_t first, int32_t stride, int last) {
  row<false>(task, first, stride, last);
}
void SX_SIMD_FN(linear_add_i16_row)(const Task* task, int32_t first, int32_t stride, int last) {
  row<true>(task, first, stride, last);
}
