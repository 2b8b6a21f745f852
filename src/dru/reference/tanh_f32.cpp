// TANH_F32: the table tanh of an f32 value; the saturated ends are the
// table's values at the clamp ends, 32742/32767 and -32746/32767.
#include "dru/fixed_point.h"
#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_tanh_f32(sx_dru_context_t* context, const void* params) {
  return sx_dru_ref::unary<float, float>(context, params, [](float x) {
    const float c = x * 1024.0f;
    if (c >= 32767.0f) return 0.999237060546875f;
    if (c <= -32768.0f) return -0.999359130859375f;
    return (float)sx_dru_tanh_q15(sx_dru_f32_to_i16_sat(c)) / 32767.0f;
  });
}
