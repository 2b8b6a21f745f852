// ADD_BIAS_I32 over rows: out[i][j] = a[i][j] + b[j] * 1024, wrapping.
#include "dru/cpu/broadcast_body.h"
#include "dru/fixed_point.h"

namespace {
// The shift in `row` equals the multiplication in `splat`, as 1024 is 2^10: a bias of -3 adds
// -3072 either way. `scalar` must stay in step with `vector`, or results would depend on the path
// taken.
struct AddBias {
  static simd::I splat(int8_t b) { return simd::set((int32_t)b * 1024); }
  static simd::I row(const int8_t* b) { return simd::sll<10>(simd::load_i8(b)); }
  static simd::I vector(simd::I a, simd::I b) { return simd::add(a, b); }
  static int32_t scalar(int32_t a, int8_t b) { return sx_dru_wrap_add(a, (int32_t)b * 1024); }
};
}  // namespace

void SX_SIMD_FN(add_bias_i32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  broadcast_rows<AddBias, int32_t, int32_t, int8_t>(task, begin, end);
}
