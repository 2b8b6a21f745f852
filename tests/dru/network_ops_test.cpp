// Known answers of the convolutions, linear layers, attention, layer norm,
// recurrent cell, softmax, normalisation and quantisation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dru/fixed_point.h"
#include "dru_test_support.h"

using dru_test::Cpu;

namespace {

// Each channel is filtered on its own, with weights stored taps x channels and input stored rows x
// channels. Row 0 of channel 0 is 1 * 1 + 3 * 2 = 7 and of channel 1 is 2 * 10 - 4 * 20 = -60;
// added to the initial ones they give 8 and -59.
TEST(ConvOps, Depthwise) {
  Cpu cpu;
  // rows 2, channels 2, taps 2; the input holds 3 rows.
  sx_dru_buffer_t out = cpu.buffer(std::vector<int32_t>{1, 1, 1, 1});
  // The input needs rows + taps - 1 = 3 rows, because output row r reads input rows r to r + taps
  // - 1. The three trailing zeros are the offsets of output, weights and input.
  sx_dru_depthwise_conv_params_t p = {out,
                                      cpu.buffer(std::vector<int8_t>{1, 2, 3, -4}),
                                      cpu.buffer(std::vector<int16_t>{1, 10, 2, 20, 3, 30}),
                                      2, 2, 2, 0, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_DEPTHWISE_CONV1D_I8, &p), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int32_t>(out, 4), (std::vector<int32_t>{8, -59, 12, -79}));
  // The output is added to: a second call doubles the contribution.
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_DEPTHWISE_CONV1D_I8, &p), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int32_t>(out, 4), (std::vector<int32_t>{15, -119, 23, -159}));

  // Sums wrap around in 32 bits.
  sx_dru_buffer_t top = cpu.buffer(std::vector<int32_t>{INT32_MAX});
  sx_dru_depthwise_conv_params_t wrap = {top, cpu.buffer(std::vector<int8_t>{1}),
                                         cpu.buffer(std::vector<int16_t>{1}), 1, 1, 1, 0, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_DEPTHWISE_CONV1D_I8, &wrap), SX_STATUS_SUCCESS);
  // INT32_MAX + 1 * 1 lands on INT32_MIN, so the accumulator must neither saturate nor rely on
  // signed overflow, which C++ leaves undefined.
  EXPECT_EQ(cpu.read<int32_t>(top, 1), (std::vector<int32_t>{INT32_MIN}));
}

TEST(ConvOps, Dense) {
  Cpu cpu;
  // In the first case output channel 1 has weights {2, 2} for tap 0 and {-1, -1} for tap 1, so its
  // row 0 is 2 * 1 + 2 * 2 - 3 - 4 = -1. The second case multiplies the extremes of both types,
  // such as -128 * -32768 = 4194304, which a 16-bit product would lose.
  const struct {
    int32_t rows, out_channels, in_channels, taps;
    std::vector<int8_t> weights;  // out x taps x in
    std::vector<int16_t> input;   // (rows + taps - 1) x in
    std::vector<int32_t> out;
  } cases[] = {
      {2, 2, 2, 2, {1, 0, 0, 1, 2, 2, -1, -1}, {1, 2, 3, 4, 5, 6}, {5, -1, 9, 3}},
      {3, 2, 1, 1, {-128, 127}, {32767, -32768, 2}, {-4194176, 4161409, 4194304, -4161536, -256, 254}},
  };
  for (const auto& c : cases) {
    // Starting from 99 tells assignment from accumulation: if this operator added like the
    // depthwise one, the first value would be 104 instead of 5.
    sx_dru_buffer_t out = cpu.buffer(std::vector<int32_t>(c.out.size(), 99));  // overwritten
    sx_dru_conv_params_t p = {out, cpu.buffer(c.weights), cpu.buffer(c.input), c.rows, c.out_channels,
                              c.in_channels, c.taps, 0, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_CONV1D_I8, &p), SX_STATUS_SUCCESS);
    EXPECT_EQ(cpu.read<int32_t>(out, c.out.size()), c.out);
  }
}

TEST(ConvOps, Transposed) {
  Cpu cpu;
  // Frame f adds its input times the kernel to output rows from f * stride on, giving (frames - 1)
  // * stride + kernel rows. In the first case that is 1 * 2 + 4 = 6 rows; row 2 gets 3 * 10 from
  // frame 0 and 1 * 100 from frame 1, and with the initial one makes 131.
  const struct {
    int32_t frames, channels, kernel, stride;
    std::vector<int8_t> weights;
    std::vector<int16_t> input;
    std::vector<int32_t> out;  // starting from all ones
  } cases[] = {
      // kernel 2 x stride: the middle rows receive two frames.
      {2, 1, 4, 2, {1, 2, 3, 4}, {10, 100}, {11, 21, 131, 241, 301, 401}},
      // kernel = stride: frames do not overlap.
      {2, 2, 2, 2, {1, 2, 3, 4}, {10, 20, -1, -2}, {11, 41, 31, 81, 0, -3, -2, -7}},
      {3, 1, 1, 1, {-2}, {1, 2, 3}, {-1, -3, -5}},
      // A stride below 1 describes no output and writes nothing.
      {2, 1, 2, 0, {1, 1}, {5, 5}, {1, 1}},
  };
  for (const auto& c : cases) {
    // The ones must survive inside every result, which shows that the operator adds to its output,
    // and must stay untouched where the stride is 0.
    sx_dru_buffer_t out = cpu.buffer(std::vector<int32_t>(c.out.size(), 1));
    sx_dru_conv_transpose_params_t p = {out,      cpu.buffer(c.weights), cpu.buffer(c.input), c.frames, c.channels,
                                        c.kernel, c.stride,              0,                   0,        0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &p), SX_STATUS_SUCCESS);
    EXPECT_EQ(cpu.read<int32_t>(out, c.out.size()), c.out) << "kernel " << c.kernel << " stride " << c.stride;
  }
}

TEST(LinearOps, KnownAnswers) {
  // A layer value is (acc + 64) >> 7, and one unit of bias adds 8 to it, so biases 1 and -128
  // alone give 8 and -1024. Rounding shows at -64 and -65: (-64 + 64) >> 7 is 0, but (-65 + 64) >>
  // 7 is -1. Plain layers saturate that value to int16; the adding form first adds the old output,
  // so 65022 - 30000 = 35022 becomes 32767, where saturating early would have left 2767.
  const struct {
    sx_dru_op_t op;
    int32_t rows, out_features, in_features;
    std::vector<int8_t> weights, bias;
    std::vector<int16_t> input, before, after;
  } cases[] = {
      {SX_DRU_OP_LINEAR_I16, 1, 2, 2, {0, 0, 0, 0}, {1, -128}, {5, 6}, {0, 0}, {8, -1024}},
      // acc = -32767 -> (acc + 64) >> 7 = -256 (rounded half up, arithmetic shift)
      {SX_DRU_OP_LINEAR_I16, 1, 1, 2, {127, -128}, {0}, {32767, 32767}, {0}, {-256}},
      {SX_DRU_OP_LINEAR_I16, 1, 1, 2, {127, 127}, {0}, {32767, 32767}, {0}, {32767}},
      {SX_DRU_OP_LINEAR_I16, 2, 1, 1, {1}, {0}, {-64, -65}, {0, 0}, {0, -1}},
      {SX_DRU_OP_LINEAR_ADD_I16, 1, 2, 1, {0, 0}, {1, 1}, {0}, {32767, -100}, {32767, -92}},
      // The layer value (65022) is not saturated before the addition.
      {SX_DRU_OP_LINEAR_ADD_I16, 1, 1, 2, {127, 127}, {0}, {32767, 32767}, {-30000}, {32767}},
      {SX_DRU_OP_LINEAR_ADD_I16, 1, 1, 1, {-128}, {0}, {32767}, {32767}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << sx_dru_op_names[c.op] << " " << c.input[0]);
    Cpu cpu;
    // Input and output sit one element into their buffers.
    std::vector<int16_t> input = {777}, before = {555};
    // The leading 777 and 555 are guards. Reading from the buffer's start would pull 777 into the
    // sum, and writing there would destroy 555, which the expected vector also begins with.
    input.insert(input.end(), c.input.begin(), c.input.end());
    before.insert(before.end(), c.before.begin(), c.before.end());
    sx_dru_buffer_t out = cpu.buffer(before);
    // The two closing values are the output and input offsets in bytes: 2 bytes skip one int16
    // element.
    sx_dru_linear_params_t p = {out,    cpu.buffer(input), cpu.buffer(c.weights), cpu.buffer(c.bias),
                                c.rows, c.out_features,    c.in_features,         2,
                                2};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), c.op, &p), SX_STATUS_SUCCESS);
    std::vector<int16_t> want = {555};
    want.insert(want.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(cpu.read<int16_t>(out, want.size()), want);
  }
}

TEST(AttentionOp, KnownAnswers) {
  Cpu cpu;
  // One position: every softmax row is 1, so out = value + rel_value[window]
  // in each head's columns; the column past heads * D keeps its value.
  {
    // Five channels over 2 heads give D = 5 / 2 = 2, so heads * D = 4 columns are written and the
    // fifth keeps its 9.
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(5, 9.0f));
    const std::vector<float> ones(5, 1.0f);
    // The relative tables have 2 * window + 1 = 3 rows of D values, and both heads share them.
    // Only the middle row, distance 0, applies to a single position, so {10, 20} is added to {1,
    // 2} and again to {3, 4}; the -1 rows would show up if a wrong distance were picked.
    sx_dru_attention_params_t p = {out,
                                   cpu.buffer(ones),
                                   cpu.buffer(ones),
                                   cpu.buffer(std::vector<float>{1, 2, 3, 4, 5}),
                                   cpu.buffer(std::vector<float>(6, 0.5f)),
                                   cpu.buffer(std::vector<float>{-1, -1, 10, 20, -1, -1}),
                                   cpu.buffer(std::vector<float>(2, 0.0f)),
                                   1, 2, 5, 1, -1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ATTENTION_F32, &p), SX_STATUS_SUCCESS);
    EXPECT_EQ(cpu.read<float>(out, 5), (std::vector<float>{11, 22, 13, 24, 9}));
  }
  // Zero queries give uniform weights over the visible keys: the mask
  // limit decides how far ahead a position sees.
  const struct {
    // A negative limit turns the mask off; otherwise row i sees keys up to i + limit. With values
    // 1, 2 and 4 and limit 0, row 0 sees 1, row 1 averages (1 + 2) / 2 = 1.5 and row 2 averages 7
    // / 3.
    int32_t mask_limit;
    std::vector<float> out;
  } masks[] = {
      {-1, {7.0f / 3, 7.0f / 3, 7.0f / 3}},
      {0, {1.0f, 1.5f, 7.0f / 3}},
      {1, {1.5f, 7.0f / 3, 7.0f / 3}},
  };
  for (const auto& c : masks) {
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(3, 0.0f));
    // The same zeros serve as query and key, so all scores are equal and n visible keys weigh 1 /
    // n each.
    sx_dru_buffer_t zeros = cpu.buffer(std::vector<float>(3, 0.0f));
    sx_dru_attention_params_t p = {out,   zeros, zeros, cpu.buffer(std::vector<float>{1, 2, 4}),
                                   cpu.buffer(std::vector<float>{0}), cpu.buffer(std::vector<float>{0}),
                                   cpu.buffer(std::vector<float>(9, 0.0f)),
                                   3,     1,     1,     0,
                                   c.mask_limit, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ATTENTION_F32, &p), SX_STATUS_SUCCESS);
    const std::vector<float> got = cpu.read<float>(out, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-6) << "mask " << c.mask_limit << " row " << i;
  }
  // Relative terms only inside the window (0 here), scores scaled by
  // 1 / sqrt(D) with D = 4: rows score {1, 0} and {0, 1} after scaling.
  {
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(8, 0.0f));
    // The keys are zero, so scores come from the relative key alone: 1 * 2 / sqrt(4) = 1 on the
    // diagonal and 0 elsewhere. The relative value 100 likewise joins only the diagonal term,
    // making row 0 mix 10 + 100 with a plain 20, and row 1 mix a plain 10 with 20 + 100.
    sx_dru_attention_params_t p = {out,
                                   cpu.buffer(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0}),
                                   cpu.buffer(std::vector<float>(8, 0.0f)),
                                   cpu.buffer(std::vector<float>{10, 0, 0, 0, 20, 0, 0, 0}),
                                   cpu.buffer(std::vector<float>{2, 0, 0, 0}),
                                   cpu.buffer(std::vector<float>{100, 0, 0, 0}),
                                   cpu.buffer(std::vector<float>(4, 0.0f)),
                                   2, 1, 4, 0, -1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ATTENTION_F32, &p), SX_STATUS_SUCCESS);
    const double near = 1.0 / (1.0 + std::exp(-1.0));  // weight of the score 1
    const std::vector<float> got = cpu.read<float>(out, 8);
    EXPECT_NEAR(got[0], 110 * near + 20 * (1 - near), 1e-4);
    EXPECT_NEAR(got[4], 10 * (1 - near) + 120 * near, 1e-4);
    // The other columns hold zeros in both the values and the relative values, so exact equality
    // is fair here.
    for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(got[i], 0.0f) << i;
  }
}

TEST(LayerNormOp, KnownAnswers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The variance divides by the number of columns: for {1, 2, 3, 4} the mean is 2.5 and the
  // variance 1.25, so the first value is -1.5 / sqrt(1.25) = -1.3416. Beta counts in steps of
  // 1/128, so -128 adds -1. In a constant row epsilon is what keeps the result finite: with 0.25
  // the zero deviations stay 0 and only beta remains.
  const struct {
    std::vector<float> x;
    std::vector<int8_t> gamma, beta;
    float epsilon;
    std::vector<float> out;
  } cases[] = {
      {{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, {-1.3416407f, -0.4472136f, 0.4472136f, 1.3416407f}},
      // gamma -128 removes the normalised value, beta 64 adds 0.5.
      {{1, 2, 3, 4}, {-128, 0, 0, 0}, {64, 0, 0, 0}, 0.0f, {0.5f, -0.4472136f, 0.4472136f, 1.3416407f}},
      {{0, 0}, {5, 5}, {64, -128}, 0.25f, {0.5f, -1.0f}},
      {{0, 0}, {0, 0}, {0, 0}, 0.0f, {nan, nan}},  // 0 * infinity
  };
  for (const auto& c : cases) {
    Cpu cpu;
    const int32_t n = static_cast<int32_t>(c.x.size());
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(c.x.size(), 0.0f));
    sx_dru_layer_norm_params_t p = {out, cpu.buffer(c.x), cpu.buffer(c.gamma), cpu.buffer(c.beta), c.epsilon,
                                    1,   n,               0,                   0,                  0,
                                    0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_LAYER_NORM_F32, &p), SX_STATUS_SUCCESS);
    const std::vector<float> got = cpu.read<float>(out, c.x.size());
    for (size_t j = 0; j < got.size(); ++j) {
      // NaN fails every ordered comparison, a tolerance check included, so it needs its own
      // branch.
      if (std::isnan(c.out[j])) {
        EXPECT_TRUE(std::isnan(got[j])) << j;
      } else {
        EXPECT_NEAR(got[j], c.out[j], 1e-6) << j;
      }
    }
  }
}

TEST(LstmOp, KnownAnswers) {
  Cpu cpu;
  // Cell 0: all gate inputs 0, so z = o = 16384 and g = 0; the cell halves,
  // c' = (1000 * 16383 + 16384) >> 15 = 500. Cell 1: z far below 0 (11 after
  // the sigmoid) keeps the cell: (1000 * 32756 + 16384) >> 15 = 1000.
  sx_dru_buffer_t h = cpu.buffer(std::vector<int16_t>{0, 0});
  sx_dru_buffer_t c = cpu.buffer(std::vector<int16_t>{1000, 1000});
  // The gates lie in three runs of one value per cell: z, then g, then o. Cell 0 takes elements 0,
  // 2 and 4, cell 1 takes 1, 3 and 5.
  sx_dru_buffer_t gates = cpu.buffer(std::vector<int16_t>{0, -32768, 0, 0, 0, 32767});
  // The count is the number of cells, 2, although the gate buffer holds three times as many
  // values. The cell buffer is both read and updated in place.
  sx_dru_elementwise_params_t p = {h, c, gates, 2, 0, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_LSTM_I16, &p), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int16_t>(c, 2), (std::vector<int16_t>{500, 1000}));
  const int32_t t0 = sx_dru_tanh_q15(500), t1 = sx_dru_tanh_q15(1000);
  EXPECT_EQ(t0, 14834);
  // The output is tanh(c') * sigmoid(o), built from the updated cell. Adding 524288, half of 1 <<
  // 20, rounds before the shift, which leaves 10 of the product's 30 fractional bits: (14834 *
  // 16384 + 524288) >> 20 = 232.
  EXPECT_EQ(cpu.read<int16_t>(h, 2),
            (std::vector<int16_t>{static_cast<int16_t>((t0 * 16384 + 524288) >> 20),
                                  static_cast<int16_t>((t1 * 32755 + 524288) >> 20)}));
  // On the CPU the gate buffer is left holding tanh(c), tanh(g), sigmoid(o).
  EXPECT_EQ(cpu.read<int16_t>(gates, 6),
            (std::vector<int16_t>{static_cast<int16_t>(t0), static_cast<int16_t>(t1), 0, 0, 16384, 32755}));
}

TEST(SoftmaxOp, KnownAnswers) {
  const struct {
    int32_t rows, cols;
    std::vector<int16_t> x;
    // Results are fractions of 2^31, so four equal inputs get 2^31 / 4 = 536870912 each, whatever
    // their common value. The floored rows still add up to 2^31, as in 2147483164 + 242 + 242; a
    // lone value comes out 3 below it.
    std::vector<int32_t> out;
  } cases[] = {
      {1, 1, {123}, {2147483645}},
      {1, 4, {-5, -5, -5, -5}, {536870912, 536870912, 536870912, 536870912}},
      // Distances of 16383 and more all give the floor 242 before scaling.
      {1, 3, {16384, 0, 1}, {2147483164, 242, 242}},
      {1, 2, {32767, -32768}, {2147483406, 242}},
      // Two rows are independent.
      {2, 2, {0, 0, 7, 7}, {1073741824, 1073741824, 1073741824, 1073741824}},
      // Rows of no values write nothing.
      {3, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
    Cpu cpu;
    // The extra -1 catches a write past the last row, and in the case without columns it is the
    // whole check.
    sx_dru_buffer_t out = cpu.buffer(std::vector<int32_t>(c.out.size() + 1, -1));
    sx_dru_rows_params_t p = {out, cpu.buffer(c.x), c.rows, c.cols, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_SOFTMAX_I16, &p), SX_STATUS_SUCCESS);
    std::vector<int32_t> want = c.out;
    want.push_back(-1);
    EXPECT_EQ(cpu.read<int32_t>(out, want.size()), want);
  }
}

TEST(NormalizeOp, KnownAnswers) {
  Cpu cpu;
  // Features: identity, doubling, the full 32-bit difference, and an
  // arithmetic shift without rounding.
  sx_dru_buffer_t out = cpu.buffer(std::vector<int16_t>(8, 0));
  // The operands after the output are the input, the offset to subtract and the factor; the last
  // two hold one value per column and serve both rows. Each result is ((x - offset) * factor) >>
  // 10, saturated to int16. Column 2 needs the wide difference: 30000 + 10000 = 40000 does not fit
  // int16 and must saturate to 32767 rather than wrap. In column 3, -5 >> 10 is -1 while 1023 >>
  // 10 is 0.
  sx_dru_normalize_params_t p = {out,
                                 cpu.buffer(std::vector<int16_t>{-7, 20000, 30000, -5, 1234, -20000, -30000, 1023}),
                                 cpu.buffer(std::vector<int16_t>{0, 0, -10000, 0}),
                                 cpu.buffer(std::vector<int16_t>{1024, 2048, 1024, 1}),
                                 2,
                                 4,
                                 0,
                                 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_NORMALIZE_I16, &p), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int16_t>(out, 8), (std::vector<int16_t>{-7, 32767, 32767, -1, 1234, -32768, -20000, 0}));
}

TEST(QuantizeOp, KnownAnswers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Cpu cpu;
  // Rows: [2, -1] maps 2 to 31.0; a zero row gives zeros and scale 0; NaN
  // reads as 0.
  sx_dru_buffer_t out = cpu.buffer(std::vector<int16_t>(6, 5));
  // No valid scale is negative, so the initial -1 shows that the zero row's scale of 0 was really
  // written.
  sx_dru_buffer_t scales = cpu.buffer(std::vector<float>(3, -1.0f));
  sx_dru_quantize_params_t p = {out, scales, cpu.buffer(std::vector<float>{2.0f, -1.0f, 0.0f, -0.0f, nan, 0.5f}),
                                3,   2,      0,
                                0,   0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_QUANTIZE_ROWS_I16, &p), SX_STATUS_SUCCESS);
  // Each row is stretched so that its largest magnitude becomes 31.0, stored in steps of 1/1024:
  // 31 * 1024 = 31744. Row 0 has the factor 31 / 2 = 15.5, which takes -1 to -15.5 * 1024 =
  // -15872. In row 2 the NaN does not count towards the maximum, so 0.5 sets the factor 62.
  EXPECT_EQ(cpu.read<int16_t>(out, 6), (std::vector<int16_t>{31744, -15872, 0, 0, 0, 31744}));
  const std::vector<float> s = cpu.read<float>(scales, 3);
  // The scale undoes the row's factor and a further 131072. Both 15.5 * 131072 and 62 * 131072 are
  // exact in float, so the division is the only rounding step in the expected values.
  EXPECT_EQ(s[0], 1.0f / (15.5f * 131072.0f));
  EXPECT_EQ(s[1], 0.0f);
  EXPECT_EQ(s[2], 1.0f / (62.0f * 131072.0f));
}

}  // namespace
