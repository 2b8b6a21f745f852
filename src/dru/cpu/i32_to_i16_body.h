// I32_TO_I16 over elements [begin, end): sat16((a + 64) >> 7), formed as
// (a >> 7) + ((a & 127) >> 6) so that no lane overflows 32 bits.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

void SX_SIMD_FN(i32_to_i16)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  const int32_t* a = static_cast<const int32_t*>(task->a);
  int16_t* out = static_cast<int16_t*>(task->out);
  size_t j = begin;
  for (; j + simd::kLanes <= end; j += simd::kLanes) {
    const simd::I v = simd::load(a + j);
    const simd::I round = simd::srl<6>(simd::band(v, simd::set(127)));
    simd::store_i16(out + j, simd::add(simd::sra<7>(v), round));
  }
  for (; j < end; ++j) out[j] = sx_dru_q17_to_q10(a[j]);
}
