// Known answers of the elementwise, broadcast, scalar, conversion,
// activation, row and data-moving operators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dru/fixed_point.h"
#include "dru_test_support.h"

using dru_test::bits;
using dru_test::Cpu;

namespace {

// Checks operators against hand-written answers: each test fills small buffers on a CPU context,
// builds the operator's parameter record by position, runs it through the dispatch and reads the
// output back. Float outputs go through one bit-exact comparison, integer outputs through plain
// vector equality. The tests share no buffers or contexts, since each context and its buffers live
// only as long as the local object that owns them. The records depend on field order: buffers
// first, then a scalar if there is one, then sizes, then byte offsets with the output's first.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Float results are exact bit patterns (the references are defined one IEEE
// operation at a time); NaN matches NaN.
void expect_floats(const std::vector<float>& got, const std::vector<float>& want) {
  // A size mismatch leaves this helper before the loop can index past the shorter vector, but the
  // calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << "element " << i;
    } else {
      // Comparing bits tells -0 from +0, which == on floats would accept as equal.
      EXPECT_EQ(bits(got[i]), bits(want[i])) << "element " << i << ": " << got[i] << " vs " << want[i];
    }
  }
}

std::string name(sx_dru_op_t op) { return sx_dru_op_names[op]; }

TEST(ElementwiseOps, KnownAnswers) {
  const struct {
    sx_dru_op_t op;
    // The third element of each case is the edge: 3e38 + 3e38 overflows to infinity, 0 times
    // infinity is NaN, and 3 - 3 must be +0.
    std::vector<float> a, b, out;
  } f32[] = {
      {SX_DRU_OP_ADD_F32, {1.5f, -2.0f, 3e38f}, {2.25f, 0.5f, 3e38f}, {3.75f, -1.5f, kInf}},
      {SX_DRU_OP_MUL_F32, {1.5f, -2.0f, 0.0f}, {2.25f, 0.5f, kInf}, {3.375f, -1.0f, kNaN}},
      {SX_DRU_OP_SUB_F32, {1.5f, -2.0f, 3.0f}, {2.25f, 0.5f, 3.0f}, {-0.75f, -2.5f, 0.0f}},
  };
  for (const auto& c : f32) {
    SCOPED_TRACE(name(c.op));
    Cpu cpu;
    // Views at byte offsets: one leading element before each.
    std::vector<float> a = {99.0f}, b = {99.0f};
    // The leading 99 shows up in the result if an operator ignores the input's byte offset of 4.
    a.insert(a.end(), c.a.begin(), c.a.end());
    b.insert(b.end(), c.b.begin(), c.b.end());
    // The output view starts at byte 8, so the first two of the five 7s lie before it and must
    // survive.
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(5, 7.0f));
    sx_dru_elementwise_params_t p = {out, cpu.buffer(a), cpu.buffer(b), 3, 8, 4, 4};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), c.op, &p), SX_STATUS_SUCCESS);
    std::vector<float> want = {7.0f, 7.0f};
    want.insert(want.end(), c.out.begin(), c.out.end());
    expect_floats(cpu.read<float>(out, 5), want);
  }

  Cpu cpu;
  sx_dru_buffer_t a = cpu.buffer(std::vector<int16_t>{30000, -30000, 5, 1});
  sx_dru_buffer_t b = cpu.buffer(std::vector<int16_t>{30000, -30000, -7, 1});
  // The count of 3 leaves the fourth element alone: it stays 1 instead of becoming 2. The first
  // two sums, 60000 and -60000, saturate at the int16 limits.
  sx_dru_elementwise_params_t p = {a, a, b, 3, 0, 0, 0};  // in place: out is a
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ADD_I16, &p), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int16_t>(a, 4), (std::vector<int16_t>{32767, -32768, -2, 1}));
  // A count of 0 or less writes nothing.
  for (int32_t count : {0, -5}) {
    // The record still adds in place, so a stray pass would turn the third element from -2 into
    // -9. The saturated elements alone would not reveal it, as adding to them again gives the same
    // limits.
    p.count = count;
    ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ADD_I16, &p), SX_STATUS_SUCCESS);
    EXPECT_EQ(cpu.read<int16_t>(a, 4), (std::vector<int16_t>{32767, -32768, -2, 1}));
  }
}

TEST(BroadcastOps, KnownAnswers) {
  Cpu cpu;
  const std::vector<float> a = {1, 2, 3, 4, 5, 6};  // 2 x 3
  const std::vector<float> row = {10, 20, -1};
  const struct {
    sx_dru_op_t op;
    std::vector<float> out;
  } f32[] = {
      {SX_DRU_OP_ADD_ROW_F32, {11, 22, 2, 14, 25, 5}},
      {SX_DRU_OP_MUL_ROW_F32, {10, 40, -3, 40, 100, -6}},
  };
  for (const auto& c : f32) {
    SCOPED_TRACE(name(c.op));
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(6, 0.0f));
    // The sizes are 2 rows of 3, and the same three row values apply to both rows of a.
    sx_dru_broadcast_params_t p = {out, cpu.buffer(a), cpu.buffer(row), 2, 3, 0, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), c.op, &p), SX_STATUS_SUCCESS);
    expect_floats(cpu.read<float>(out, 6), c.out);
  }

  // The Q7 bias enters as Q17; the sum wraps around in 32 bits.
  sx_dru_buffer_t acc = cpu.buffer(std::vector<int32_t>{0, 5, INT32_MAX, 1, 2, 3});
  // Going from Q7 to Q17 multiplies by 1024, so -128 adds -131072. INT32_MAX + 1024 wraps to
  // INT32_MIN + 1023. The accumulator is both input and output.
  sx_dru_broadcast_params_t bias = {acc, acc, cpu.buffer(std::vector<int8_t>{-1, -128, 1}), 2, 3, 0, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ADD_BIAS_I32, &bias), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int32_t>(acc, 6),
            (std::vector<int32_t>{-1024, 5 - 131072, INT32_MIN + 1023, 1 - 1024, 2 - 131072, 3 + 1024}));

  // Each output row is a row of a followed by the same row of b, so 2 rows of 3 + 3 need 12
  // elements; the inputs are not laid end to end.
  sx_dru_buffer_t joined = cpu.buffer(std::vector<float>(12, 0.0f));
  sx_dru_broadcast_params_t concat = {joined, cpu.buffer(a), cpu.buffer(std::vector<float>{7, 8, 9, -7, -8, -9}),
                                      2, 3, 0, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_CONCAT_F32, &concat), SX_STATUS_SUCCESS);
  expect_floats(cpu.read<float>(joined, 12), {1, 2, 3, 7, 8, 9, 4, 5, 6, -7, -8, -9});
}

TEST(ScalarOps, KnownAnswers) {
  const std::vector<float> a = {1.0f, 2.0f, -4.0f, 0.0f};
  const struct {
    sx_dru_op_t op;
    // With the scalar 2, the last two operators take it as the left operand: 2 / -4 is -0.5, 2 / 0
    // is infinity and 2 - (-4) is 6.
    std::vector<float> out;
  } cases[] = {
      {SX_DRU_OP_ADD_SCALAR_F32, {3.0f, 4.0f, -2.0f, 2.0f}},
      {SX_DRU_OP_MUL_SCALAR_F32, {2.0f, 4.0f, -8.0f, 0.0f}},
      {SX_DRU_OP_SCALAR_DIV_F32, {2.0f, 1.0f, -0.5f, kInf}},
      {SX_DRU_OP_SCALAR_SUB_F32, {1.0f, 0.0f, 6.0f, 2.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name(c.op));
    Cpu cpu;
    sx_dru_buffer_t out = cpu.buffer(std::vector<float>(4, 0.0f));
    sx_dru_scalar_params_t p = {out, cpu.buffer(a), 2.0f, 4, 0, 0};
    ASSERT_EQ(sx_dru_run_op(cpu.context(), c.op, &p), SX_STATUS_SUCCESS);
    expect_floats(cpu.read<float>(out, 4), c.out);
  }
}

// Runs a unary operator from In values to Out values.
template <typename Out, typename In>
std::vector<Out> unary(sx_dru_op_t op, const std::vector<In>& in) {
  // The context lasts for this one call, so the values are copied out before it is released.
  // Callers passing a braced list must name In as well, because it cannot be deduced from braces.
  Cpu cpu;
  sx_dru_buffer_t out = cpu.buffer(std::vector<Out>(in.size()));
  sx_dru_unary_params_t p = {out, cpu.buffer(in), static_cast<int32_t>(in.size()), 0, 0};
  // ASSERT_EQ cannot be used in a function that returns a value, so after a failure the output is
  // still read and returned.
  EXPECT_EQ(sx_dru_run_op(cpu.context(), op, &p), SX_STATUS_SUCCESS);
  return cpu.read<Out>(out, in.size());
}

TEST(UnaryOps, Conversions) {
  // 16777217 is 2^24 + 1, which a float cannot hold; the tie rounds to the even neighbour
  // 16777216.
  expect_floats(unary<float, int32_t>(SX_DRU_OP_I32_TO_F32, {16777217, -3, INT32_MIN}),
                {16777216.0f, -3.0f, -2147483648.0f});
  // The int8 value is divided by 128, so -128 gives exactly -1 while 127 stays just below 1.
  expect_floats(unary<float, int8_t>(SX_DRU_OP_I8_TO_F32, {-128, 1, 127}), {-1.0f, 0.0078125f, 0.9921875f});
  // The value is scaled by 1024 and truncated toward zero, then clamped: 31.999 gives 32766.976
  // and so 32766, -0.0019 gives -1.9456 and so -1, and 32 gives 32768, clamped to 32767. NaN
  // becomes 0.
  EXPECT_EQ(unary<int16_t>(SX_DRU_OP_F32_TO_I16,
                           std::vector<float>{31.999f, 32.0f, -32.0f, 0.0009f, -0.0019f, kNaN, -kInf}),
            (std::vector<int16_t>{32766, 32767, -32768, 0, -1, 0, -32768}));
  // This divides by 128 with rounding: (63 + 64) >> 7 is 0, (64 + 64) >> 7 is 1. For INT32_MAX -
  // 10 the added 64 exceeds 32 bits; a wrapped sum would turn negative instead of saturating at
  // 32767.
  EXPECT_EQ(unary<int16_t>(SX_DRU_OP_I32_TO_I16, std::vector<int32_t>{63, 64, -65, 1 << 30, INT32_MAX - 10}),
            (std::vector<int16_t>{0, 1, -1, 32767, 32767}));
}

TEST(UnaryOps, Activations) {
  // The results must match expf bit for bit. expf(-88) is about 6e-39, a subnormal, so flushing
  // small results to zero would fail here.
  expect_floats(unary<float, float>(SX_DRU_OP_EXP_F32, {0.0f, 1.0f, -88.0f}), {1.0f, expf(1.0f), expf(-88.0f)});
  // NaN and -0 both come out as +0.
  expect_floats(unary<float, float>(SX_DRU_OP_RELU_F32, {-1.0f, 2.5f, kNaN, -0.0f, kInf}),
                {0.0f, 2.5f, 0.0f, 0.0f, kInf});
  // Sigmoid values are Q15 integers divided by 32767, so the midpoint is slightly above 0.5. NaN
  // gives this same value.
  const float half = 16384.0f / 32767.0f;
  expect_floats(unary<float, float>(SX_DRU_OP_SIGMOID_F32, {0.0f, 100.0f, -100.0f, kNaN, 1.0f}),
                {half, 0.9996337890625f, 0.00033570360392332077f, half,
                 static_cast<float>(sx_dru_sigmoid_q15(1024)) / 32767.0f});
  // The saturated ends agree with the table at its clamp ends.
  EXPECT_EQ(bits(0.9996337890625f), bits(32755.0f / 32767.0f));
  EXPECT_EQ(bits(0.00033570360392332077f), bits(11.0f / 32767.0f));
  // The saturated ends are not symmetric: they are 32742 / 32767 and -32746 / 32767. The argument
  // 512 is 0.5 in Q10.
  expect_floats(unary<float, float>(SX_DRU_OP_TANH_F32, {0.0f, 5.0f, -5.0f, 0.5f}),
                {0.0f, 0.999237060546875f, -0.999359130859375f,
                 static_cast<float>(sx_dru_tanh_q15(512)) / 32767.0f});
  // GELU in f32: the sigmoid argument is (x * 1.702) * 1024 = 1742.848 for 1.
  expect_floats(unary<float, float>(SX_DRU_OP_GELU_F32, {0.0f, 1.0f, 100.0f, -100.0f}),
                {0.0f, static_cast<float>(sx_dru_sigmoid_q15(1742)) / 32767.0f, 100.0f * 0.9996337890625f,
                 -100.0f * 0.00033570360392332077f});
  // GELU in Q10: 1.0 gives (1024 s + 16384) >> 15 with s the sigmoid of 1743.
  const int16_t s = sx_dru_sigmoid_q15(1743);
  // The Q10 form uses the rounded argument 1743, where the f32 form above truncates to 1742. At
  // the low end the sigmoid is 11, and (-32768 * 11 + 16384) >> 15 is -10.5 rounded down to -11.
  EXPECT_EQ(unary<int16_t>(SX_DRU_OP_GELU_I16, std::vector<int16_t>{0, 1024, 32767, -32768}),
            (std::vector<int16_t>{0, static_cast<int16_t>((1024 * s + 16384) >> 15), 32754, -11}));
}

TEST(RowOps, ReverseAndSum) {
  Cpu cpu;
  sx_dru_buffer_t a = cpu.buffer(std::vector<float>{1, 2, 3, 4, 5, 6});
  sx_dru_buffer_t reversed = cpu.buffer(std::vector<float>(6, 0.0f));
  // Elements are reversed within each row; the rows keep their order.
  sx_dru_rows_params_t reverse = {reversed, a, 2, 3, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_REVERSE_ROWS, &reverse), SX_STATUS_SUCCESS);
  expect_floats(cpu.read<float>(reversed, 6), {3, 2, 1, 6, 5, 4});

  // Left to right in f32: (1e8 + 1) + -1e8 loses the 1.
  sx_dru_buffer_t sums = cpu.buffer(std::vector<float>(2, -1.0f));
  // Summing in another order, such as 1e8 - 1e8 first, would give 1 for the first row, so this
  // case pins the order of additions.
  sx_dru_rows_params_t sum = {sums, cpu.buffer(std::vector<float>{1e8f, 1.0f, -1e8f, 0.5f, 0.25f, 0.125f}), 2, 3,
                              0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ROW_SUM_F32, &sum), SX_STATUS_SUCCESS);
  expect_floats(cpu.read<float>(sums, 2), {0.0f, 0.875f});
}

TEST(DataMovers, CopyZeroTranspose) {
  Cpu cpu;
  sx_dru_buffer_t dst = cpu.buffer(std::vector<uint8_t>{0, 0, 0, 0, 0, 0});
  // Three bytes go from source offset 1 to destination offset 2. The offsets differ so that
  // swapping them would change the result.
  sx_dru_copy_params_t copy = {dst, cpu.buffer(std::vector<uint8_t>{1, 2, 3, 4, 5}), 3, 2, 1};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_COPY, &copy), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<uint8_t>(dst, 6), (std::vector<uint8_t>{0, 0, 2, 3, 4, 0}));

  sx_dru_buffer_t ones = cpu.buffer(std::vector<uint8_t>{1, 1, 1, 1, 1, 1});
  sx_dru_zero_params_t zero = {ones, 3, 2};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_ZERO, &zero), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<uint8_t>(ones, 6), (std::vector<uint8_t>{1, 1, 0, 0, 0, 1}));

  // Two batches of 2 x 3 matrices become two 3 x 2 matrices.
  sx_dru_buffer_t t = cpu.buffer(std::vector<int8_t>(12, 0));
  // Within a batch, the element at row r and column c moves to index c * 2 + r, so the 4 at row 1,
  // column 0 lands at index 1. The negative second batch exposes any mixing between batches.
  sx_dru_transpose_params_t transpose = {
      t, cpu.buffer(std::vector<int8_t>{1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6}), 2, 2, 3, 0, 0};
  ASSERT_EQ(sx_dru_run_op(cpu.context(), SX_DRU_OP_TRANSPOSE_I8, &transpose), SX_STATUS_SUCCESS);
  EXPECT_EQ(cpu.read<int8_t>(t, 12), (std::vector<int8_t>{1, 4, 2, 5, 3, 6, -1, -4, -2, -5, -3, -6}));
}

}  // namespace
