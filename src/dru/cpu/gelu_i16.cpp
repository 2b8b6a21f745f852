// GELU_I16 on the CPU: GELU in Q10 with the table sigmoid of
// y = sat16((x * 1743 + 512) >> 10); out = min((x s + 16384) >> 15, 32767).
// Task split: the pass split of cpu/pass.h over elements. Kernel, once per
// call: AVX2, else SSE4.1 (one body, gelu_i16_body.h), else the element loop.
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

void gelu_i16_generic(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const auto* a = static_cast<const int16_t*>(task->a);
  auto* out = static_cast<int16_t*>(task->out);
  for (size_t j = begin; j < end; ++j) {
    const int16_t x = a[j];
    const int32_t s = sx_dru_sigmoid_q15(sx_dru_sat16(sx_dru_asr32((int32_t)x * 1743 + 512, 10)));
    const int32_t v = sx_dru_asr32((int32_t)x * s + 16384, 15);
    out[j] = (int16_t)(v < 32767 ? v : 32767);
  }
}

}  // namespace

sx_status_t sx_dru_cpu_gelu_i16(void* device, void* op_state, const void* params) {
  return sx_dru_cpu::run_unary(device, params, sx_dru_cpu_gelu_i16_avx2, sx_dru_cpu_gelu_i16_sse41, gelu_i16_generic);
}
