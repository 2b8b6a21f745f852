// ADD_I16 on the CPU: out[j] = sat16(a[j] + b[j]).
// Task split: contiguous element ranges, T = min(threads, max(1, n / 131072));
// each task picks AVX2 when its length is a multiple of 16, else SSE4.1 when
// a multiple of 8, else the element loop (sum in 32 bits, clamped).
#include "dru/cpu/cpu_kernels.h"
#include "dru/cpu/elementwise.h"
#include "dru/fixed_point.h"

namespace {

void add_i16_generic(int16_t* out, const int16_t* a, const int16_t* b, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = sx_dru_sat16((int32_t)a[j] + (int32_t)b[j]);
}

void add_i16_range(int16_t* out, const int16_t* a, const int16_t* b, size_t m, uint32_t isa) {
  if ((isa & SX_DRU_CPU_ISA_AVX2) && m % 16 == 0) {
    sx_dru_cpu_add_i16_avx2(out, a, b, m);
  } else if ((isa & SX_DRU_CPU_ISA_SSE41) && m % 8 == 0) {
    sx_dru_cpu_add_i16_sse41(out, a, b, m);
  } else {
    add_i16_generic(out, a, b, m);
  }
}

}  // namespace

sx_status_t sx_dru_cpu_add_i16(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_elementwise<int16_t, add_i16_range>(device, params);
}
