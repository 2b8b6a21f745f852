// SOFTMAX_I16, one body for AVX2 and SSE4.1: kLanes16 logits per step. The
// distance l = min(-(x - max), 16383) is formed with 16-bit saturation (a
// gap of 32768 or more saturates to 16383, whose weight is the same 242 as
// the reference's floor); the two table values are fetched per lane, their
// 64-bit product rounded and shifted by 31 (all values are positive and
// below 2^31, so the unsigned multiplies are exact). cols % kLanes16 == 0.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using simd::I;

// (a * b + 2^30) >> 31 of the even lanes and of the odd lanes, back in their
// 32-bit lanes; `sum` gets both added in 64 bits.
inline I q31_products(I a, I b, I* sum) {
  using namespace simd;
  const I round = set64((int64_t)1 << 30);
  const I even = srl64<31>(add64(mul_even_u32(a, b), round));
  const I odd = srl64<31>(add64(mul_even_u32(srl64<32>(a), srl64<32>(b)), round));
  if (sum != nullptr) *sum = add64(*sum, add64(even, odd));
  return blend_odd(even, sll64<32>(odd));
}

}  // namespace

void SX_SIMD_FN(softmax_i16)(const sx_dru_cpu_softmax_task_t* task, size_t begin, size_t end) {
  using namespace simd;
  const int64_t n = task->cols;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->a + (int64_t)r * n;
    int32_t* y = task->out + (int64_t)r * n;
    I m = set16(-32768);
    for (int64_t t = 0; t < n; t += kLanes16) m = max16(m, load16(x + t));
    const I top = set16(max_lane16(m));

    I sum = set(0);
    for (int64_t t = 0; t < n; t += kLanes16) {
      const I e = subs16(load16(x + t), top);
      const I l = min16(subs16(set(0), e), set16(16383));
      I msb[2], lsb[2];
      gather16_split<7>(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, l, msb, lsb);
      store(y + t, q31_products(msb[0], lsb[0], &sum));
      store(y + t + kLanes, q31_products(msb[1], lsb[1], &sum));
    }
    const I factor = set((int32_t)sx_dru_softmax_scale_q31(sum_lanes64(sum)));
    for (int64_t t = 0; t < n; t += kLanes) store(y + t, q31_products(load(y + t), factor, nullptr));
  }
}
