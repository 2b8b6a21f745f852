// ADD_F32 on the CPU: out[j] = a[j] + b[j].
// Task split: contiguous element ranges, T = min(threads, max(1, n / 131072));
// each task picks AVX2 when its length is a multiple of 8, else SSE4.1 when
// a multiple of 4, else the element loop.
#include "dru/cpu/cpu_kernels.h"
#include "dru/cpu/elementwise.h"

namespace {

void add_f32_generic(float* out, const float* a, const float* b, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = a[j] + b[j];
}

void add_f32_range(float* out, const float* a, const float* b, size_t m, uint32_t isa) {
  if ((isa & SX_DRU_CPU_ISA_AVX2) && m % 8 == 0) {
    sx_dru_cpu_add_f32_avx2(out, a, b, m);
  } else if ((isa & SX_DRU_CPU_ISA_SSE41) && m % 4 == 0) {
    sx_dru_cpu_add_f32_sse41(out, a, b, m);
  } else {
    add_f32_generic(out, a, b, m);
  }
}

}  // namespace

sx_status_t sx_dru_cpu_add_f32(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_elementwise<float, add_f32_range>(device, params);
}
