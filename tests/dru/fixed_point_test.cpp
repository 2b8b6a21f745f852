/*
 * Pins the fixed-point tables and conversions of dru/fixed_point.h to exact integers, then checks
 * them against the formulas or bounds behind them. The first test reads the tables alone. The
 * second runs the sigmoid, tanh and exponential functions, whose expected values can be worked out
 * from table entries, so look at a table failure first. The last covers saturation, rounding and
 * NaN. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dru/fixed_point.h"

namespace {

TEST(FixedPoint, TablesMatchTheirDefiningRows) {
  const struct {
    int k;
    int16_t value;
  } sigmoid[] = {{0, 16384},   {1, 16895}, {2, 17406},  {16, 23955},  {64, 32178},  {126, 32755}, {127, 32755},
                 {128, 11},    {129, 12},  {192, 589},  {254, 15361}, {255, 15872}, {256, 16384}};
  for (const auto& c : sigmoid) EXPECT_EQ(SX_SIGMOID_TABLE[c.k], c.value) << "sigmoid " << c.k;
  const struct {
    int k;
    int32_t value;
  } msb[] = {{0, 2147483647}, {1, 1895147667}, {2, 1672461946}, {8, 790015084}, {64, 720401}, {127, 274}},
    lsb[] = {{0, 2147483647}, {1, 2145387519}, {2, 2143293436}, {64, 2017374190}, {127, 1896999301}};
  for (const auto& c : msb) EXPECT_EQ(SX_EXP_MSB_TABLE[c.k], c.value) << "msb " << c.k;
  for (const auto& c : lsb) EXPECT_EQ(SX_EXP_LSB_TABLE[c.k], c.value) << "lsb " << c.k;
  // Every entry follows its rule (checked in double, to within rounding).
  for (int k = 0; k < 256; ++k) {
    // Indices from 128 up stand for negative x: 128 is -8 and 255 is -1/16. Entry 256 lies outside
    // this loop; it repeats entry 0 as the upper neighbour of 255.
    const double x = (k < 128 ? k : k - 256) / 16.0;
    EXPECT_NEAR(SX_SIGMOID_TABLE[k], 32767.0 / (1.0 + std::exp(-x)), 0.5 + 1e-9) << k;
  }
  for (int k = 0; k < 128; ++k) {
    EXPECT_NEAR(SX_EXP_MSB_TABLE[k], 2147483647.0 * std::exp(-k / 8.0), 0.5 + 1e-6) << k;
    EXPECT_NEAR(SX_EXP_LSB_TABLE[k], 2147483647.0 * std::exp(-k / 1024.0), 0.5 + 1e-6) << k;
  }
}

TEST(FixedPoint, TableFunctions) {
  // An input of 64 is one table step. -1 lies 63/64 of the way from entry 255 to 256: 15872 + 512
  // * 63 / 64 = 16376.
  const struct {
    int16_t q;
    int16_t sigmoid;
  } sigmoid[] = {{0, 16384}, {8128, 32755}, {32767, 32755}, {-8192, 11}, {-32768, 11}, {-1, 16376},
                 {64, 16895}, {32, (16384 + 16895) / 2}};
  for (const auto& c : sigmoid) EXPECT_EQ(sx_dru_sigmoid_q15(c.q), c.sigmoid) << c.q;
  // Expected values are twice the sigmoid at 2q, less 32768: 4064 gives 2 * 32755 - 32768 = 32742.
  const struct {
    int16_t q;
    int16_t tanh;
  } tanh[] = {{0, 0}, {4064, 32742}, {32767, 32742}, {-4096, -32746}, {-32768, -32746}};
  for (const auto& c : tanh) EXPECT_EQ(sx_dru_tanh_q15(c.q), c.tanh) << c.q;
  // Over the whole input range the results stay inside the documented bounds.
  for (int q = -32768; q <= 32767; ++q) {
    const int s = sx_dru_sigmoid_q15(static_cast<int16_t>(q));
    const int t = sx_dru_tanh_q15(static_cast<int16_t>(q));
    ASSERT_TRUE(s >= 11 && s <= 32755) << q;
    ASSERT_TRUE(t >= -32746 && t <= 32742) << q;
  }
  EXPECT_EQ(sx_dru_exp_q31(0), 2147483646);
  // 16383 is 127 * 128 + 127, so the last entries of both tables multiply: 274 * 1896999301 / 2^31
  // is about 242.
  EXPECT_EQ(sx_dru_exp_q31(16383), 242);
  EXPECT_NEAR(sx_dru_exp_q31(1024), 2147483647.0 / std::exp(1.0), 64.0);
}

TEST(FixedPoint, Conversions) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Scaling by 1024 truncates toward zero: -0.0019 becomes -1.9456, then -1.
  const struct {
    float x;
    int16_t q10;
  } to_q10[] = {{31.999f, 32766}, {32.0f, 32767}, {-32.0f, -32768}, {0.0009f, 0}, {-0.0019f, -1},
                {1.0f, 1024},     {inf, 32767},   {-inf, -32768},   {nan, 0}};
  for (const auto& c : to_q10) EXPECT_EQ(sx_dru_f32_to_q10(c.x), c.q10) << c.x;
  // Halves round up: (acc + 64) >> 7 takes -64 to 0 and -65 to -1. From INT32_MAX - 63 on, that
  // sum no longer fits 32 bits.
  const struct {
    int32_t acc;
    int16_t q10;
  } from_q17[] = {{63, 0},       {64, 1},       {-64, 0},         {-65, -1},       {1 << 30, 32767},
                  {INT32_MAX, 32767}, {INT32_MAX - 63, 32767}, {INT32_MIN, -32768}, {4194239, 32767}, {4194111, 32766}};
  for (const auto& c : from_q17) EXPECT_EQ(sx_dru_q17_to_q10(c.acc), c.q10) << c.acc;
}

}  // namespace
