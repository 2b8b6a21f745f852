// CONV1D_I8, SSE4.1: two rows by four outputs at a time, the dot products
// over K in steps of 8 by pairwise multiply-add of sign-extended weights with
// the int16 inputs (eight accumulators); a share's odd last row goes alone.
// K % 8 == 0 and out_channels % 4 == 0.
#include <immintrin.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

// The four lane sums of a0..a3, in order.
__m128i sum4(__m128i a0, __m128i a1, __m128i a2, __m128i a3) {
  // The first hadd leaves two partial sums per accumulator, the second joins them. With 128-bit
  // vectors there are no halves left to add, and the argument order becomes the output order.
  return _mm_hadd_epi32(_mm_hadd_epi32(a0, a1), _mm_hadd_epi32(a2, a3));
}

// The 8-byte load stops at the weights this step uses, so the last step of the last output does
// not read beyond the weight array.
__m128i weights8(const int8_t* w) { return _mm_cvtepi8_epi16(_mm_loadl_epi64((const __m128i*)w)); }

}  // namespace

void sx_dru_cpu_conv1d_i8_sse41(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end) {
  // The same K is the dot product's length and the distance between the weights of two outputs,
  // while input rows start only `in` values apart.
  const int64_t k = (int64_t)task->taps * task->in_channels;
  const int64_t in = task->in_channels;
  const int64_t outs = task->out_channels;
  size_t r = begin;
  // Comparing r + 2 with end avoids the unsigned wrap that end - 2 would give for a share of fewer
  // than two rows. Rows 3 to 8 (end excluded) run as 3-4 and 5-6, leaving 7.
  for (; r + 2 <= end; r += 2) {
    const int16_t* x0 = task->input + (int64_t)r * in;
    const int16_t* x1 = x0 + in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0; o < outs; o += 4) {
      const int8_t* w = task->weights + o * k;
      __m128i a00 = _mm_setzero_si128(), a01 = a00, a02 = a00, a03 = a00;
      __m128i a10 = a00, a11 = a00, a12 = a00, a13 = a00;
      for (int64_t j = 0; j < k; j += 8) {
        // Both rows are loaded once and meet the same four weight vectors, so each weight is
        // widened once for two rows.
        const __m128i v0 = _mm_loadu_si128((const __m128i*)(x0 + j));
        const __m128i v1 = _mm_loadu_si128((const __m128i*)(x1 + j));
        const __m128i w0 = weights8(w + j), w1 = weights8(w + k + j);
        const __m128i w2 = weights8(w + 2 * k + j), w3 = weights8(w + 3 * k + j);
        a00 = _mm_add_epi32(a00, _mm_madd_epi16(w0, v0));
        a01 = _mm_add_epi32(a01, _mm_madd_epi16(w1, v0));
        a02 = _mm_add_epi32(a02, _mm_madd_epi16(w2, v0));
        a03 = _mm_add_epi32(a03, _mm_madd_epi16(w3, v0));
        a10 = _mm_add_epi32(a10, _mm_madd_epi16(w0, v1));
        a11 = _mm_add_epi32(a11, _mm_madd_epi16(w1, v1));
        a12 = _mm_add_epi32(a12, _mm_madd_epi16(w2, v1));
        a13 = _mm_add_epi32(a13, _mm_madd_epi16(w3, v1));
      }
      _mm_storeu_si128((__m128i*)(y + o), sum4(a00, a01, a02, a03));
      // The second row's results go outs elements after the first's.
      _mm_storeu_si128((__m128i*)(y + outs + o), sum4(a10, a11, a12, a13));
    }
  }
  // r still names the first row not yet done, so the input and output offsets are formed as above.
  if (r < end) {
    const int16_t* x0 = task->input + (int64_t)r * in;
    int32_t* y = task->out + (int64_t)r * outs;
    for (int64_t o = 0; o < outs; o += 4) {
      const int8_t* w = task->weights + o * k;
      __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
      for (int64_t j = 0; j < k; j += 8) {
        const __m128i v0 = _mm_loadu_si128((const __m128i*)(x0 + j));
        a0 = _mm_add_epi32(a0, _mm_madd_epi16(weights8(w + j), v0));
        a1 = _mm_add_epi32(a1, _mm_madd_epi16(weights8(w + k + j), v0));
        a2 = _mm_add_epi32(a2, _mm_madd_epi16(weights8(w + 2 * k + j), v0));
        a3 = _mm_add_epi32(a3, _mm_madd_epi16(weights8(w + 3 * k + j), v0));
      }
      _mm_storeu_si128((__m128i*)(y + o), sum4(a0, a1, a2, a3));
    }
  }
}
