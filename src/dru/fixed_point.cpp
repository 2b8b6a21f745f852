// The fixed-point lookup tables (generated data).
#include "dru/fixed_point.h"

#include "dru/fixed_point_tables.inc"

const int16_t SX_SIGMOID_TABLE[257] = {SX_SIGMOID_TABLE_VALUES};
const int32_t SX_EXP_MSB_TABLE[128] = {SX_EXP_MSB_TABLE_VALUES};
const int32_t SX_EXP_LSB_TABLE[128] = {SX_EXP_LSB_TABLE_VALUES};

// Each literal list has exactly its table's row count (a short list would
// otherwise be padded with zeros silently).
namespace {
constexpr int16_t kSigmoidValues[] = {SX_SIGMOID_TABLE_VALUES};
constexpr int32_t kExpMsbValues[] = {SX_EXP_MSB_TABLE_VALUES};
constexpr int32_t kExpLsbValues[] = {SX_EXP_LSB_TABLE_VALUES};
static_assert(sizeof kSigmoidValues / sizeof kSigmoidValues[0] == 257, "sigmoid table rows");
static_assert(sizeof kExpMsbValues / sizeof kExpMsbValues[0] == 128, "exp msb table rows");
static_assert(sizeof kExpLsbValues / sizeof kExpLsbValues[0] == 128, "exp lsb table rows");
}  // namespace

void sx_dru_tanh_q15_array(int32_t count, const int16_t* source, int16_t* destination) {
  for (int32_t j = 0; j < count; ++j) destination[j] = sx_dru_sat16(2 * (int32_t)source[j]);
  for (int32_t j = 0; j < count; ++j) destination[j] = sx_dru_sigmoid_q15(destination[j]);
  for (int32_t j = 0; j < count; ++j) {
    const int32_t v = 2 * (int32_t)destination[j] - 32768;
    destination[j] = (int16_t)(v < -32768 ? -32768 : v);
  }
}
