// The fixed-point lookup tables (generated data).
#include "dru/fixed_point.h"

#include "dru/fixed_point_tables.inc"

void sx_dru_tanh_q15_array(int32_t count, const int16_t* source, int16_t* destination) {
  for (int32_t j = 0; j < count; ++j) destination[j] = sx_dru_sat16(2 * (int32_t)source[j]);
  for (int32_t j = 0; j < count; ++j) destination[j] = sx_dru_sigmoid_q15(destination[j]);
  for (int32_t j = 0; j < count; ++j) {
    const int32_t v = 2 * (int32_t)destination[j] - 32768;
    destination[j] = (int16_t)(v < -32768 ? -32768 : v);
  }
}
