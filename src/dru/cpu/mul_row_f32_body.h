// MUL_ROW_F32 over rows: out[i][j] = a[i][j] * b[j].
#include "dru/cpu/broadcast_body.h"

namespace {
// The operation broadcast_rows is instantiated with; vector and scalar must both stay one plain
// f32 product, so that results match the element loop used without SSE4.1.
struct MulRow {
  static simd::F splat(float b) { return simd::set(b); }
  static simd::F row(const float* b) { return simd::load(b); }
  static simd::F vector(simd::F a, simd::F b) { return simd::mul(a, b); }
  static float scalar(float a, float b) { return a * b; }
};
}  // namespace

void SX_SIMD_FN(mul_row_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  broadcast_rows<MulRow, float, float, float>(task, begin, end);
}
