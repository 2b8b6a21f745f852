// The differential testers of the GPU back ends' operators, one per
// parameter-record kind, with their case tables: each runs its shapes
// through the dispatch on the back end's context and the reference on the
// same context (differential.h: exact, except attention and layer norm
// within the shared tolerance and the exponential within the device's
// documented error). The shapes reach every kernel and every
// choice of kernel of the CUDA back end; the testers that take a list of
// kernel names check that the table launched each of them (attention: the
// launches of every non-empty case, in order).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dru/differential.h"
#include "dru/dru.h"

namespace dru_test {

// What a back end's test fixture gives the testers.
class OperatorRunner {
 public:
  virtual ~OperatorRunner() = default;
  // Calls body(differential) on the back end's context with a fresh seed;
  // failures name the case and the seeds.
  virtual void run_case(const std::string& what, const std::function<void(Differential&)>& body) = 0;
  // The kernels launched since the last call, by name, in order.
  virtual std::vector<std::string> launched() = 0;
  // The documented error bound of the device's exponential, in ulps.
  virtual int exp_bound_ulps() const = 0;
};

// Joins the sizes with 'x' for case names: {3, 12, -1} gives "3x12x-1", so a negative offset keeps
// its sign, and an empty list gives an empty string. The int32_t fields of the case tables widen
// to int64_t; a size_t variable in the braces would be a narrowing conversion and needs a cast.
inline std::string shape(std::initializer_list<int64_t> sizes) {
  std::string s;
  for (int64_t v : sizes) {
    if (!s.empty()) s += 'x';
    s += std::to_string(v);
  }
  return s;
}

// Element counts of the one-dimensional operators: empty, one, below and at
// a word pair, around one block of 256, and several blocks.
constexpr int32_t kCounts[] = {0, 1, 7, 8, 255, 256, 257, 1000};

// Every kernel a list of cases launched, to check that the tables reach
// each of them.
class KernelSet {
 public:
  // Adds one case's launches to those of the earlier cases. Repeats collapse, so order and launch
  // counts are lost; a tester that needs them compares the list itself, as test_attention does.
  void add(const std::vector<std::string>& names) { seen_.insert(names.begin(), names.end()); }
  // Checks one direction: a listed name must have run, while further kernels may have run too.
  // EXPECT rather than ASSERT lets one run report every name that is absent.
  void expect(const std::vector<std::string>& names) const {
    for (const std::string& name : names) EXPECT_EQ(seen_.count(name), 1u) << name << " never ran";
  }

 private:
  // Grows over a tester's whole case loop, because launched() hands out each batch of names once.
  std::set<std::string> seen_;
};

// Floats with the conversions' specials: saturation ends, infinities, NaN.
inline std::vector<float> special_floats(std::mt19937& rng, size_t n, float scale) {
  // scale bounds the ordinary draws only. These values are mixed in whatever it is, so a caller
  // that does not want infinities has to replace them, as the quantisation cases do.
  const float specials[] = {0.0f,     -0.0f,    32.0f,    -32.0f, 31.999f, -32.001f, 1e30f,     -1e30f,
                            INFINITY, -INFINITY, NAN,     19.25f, -19.25f, 32767.0f, -32768.0f, 1e-30f};
  std::uniform_real_distribution<float> d(-scale, scale);
  std::uniform_int_distribution<int> pick(0, 9);
  std::vector<float> v(n);
  // One element in ten on average takes a special: 1000 elements hold about 100 of them, while a
  // view of 7 has none in nearly half of the runs (0.9^7 = 0.48). The pick is drawn first and
  // decides which draw follows, so the same generator state gives the same values again.
  for (auto& x : v) x = pick(rng) == 0 ? specials[rng() % (sizeof(specials) / sizeof(specials[0]))] : d(rng);
  return v;
}

// Runs three float operators and the int16 addition over kCounts. Each case adds its launches to
// seen and the list is checked once at the end, since a kernel may be reached by some sizes or
// offsets and not by others.
inline void test_elementwise(OperatorRunner& r, const std::vector<std::string>& kernels) {
  KernelSet seen;
  for (int32_t n : kCounts) {
    for (sx_dru_op_t op : {SX_DRU_OP_ADD_F32, SX_DRU_OP_MUL_F32, SX_DRU_OP_SUB_F32, SX_DRU_OP_ADD_I16}) {
      // ADD_I16 also at 4-byte aligned offsets, where an even count goes as
      // word pairs; the harness's own offsets are odd element counts.
      for (int32_t offset : op == SX_DRU_OP_ADD_I16 ? std::vector<int32_t>{-1, 4} : std::vector<int32_t>{-1}) {
        r.run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n) + " offset " + std::to_string(offset),
                 [&](Differential& d) {
                   const bool i16 = op == SX_DRU_OP_ADD_I16;
                   int views[3];
                   // Views 0, 1 and 2 become out, a and b. The int16 operator alone honours
                   // offset; the float operators loop over -1 only and take the harness's offsets.
                   for (int& v : views) v = (i16 ? d.at(offset).i16(n) : d.f32(n));
                   // Builds the record for one side. Both sides get the same count and offsets and
                   // differ only in their buffers, so a difference in results comes from the
                   // operator and not from its arguments. The views must exist before this is
                   // called. The other testers build their records the same way.
                   auto record = [&](Side s) {
                     return sx_dru_elementwise_params_t{
                         .out = d.buffer(s, views[0]), .a = d.buffer(s, views[1]), .b = d.buffer(s, views[2]),
                         .count = n, .out_offset = d.offset(views[0]), .a_offset = d.offset(views[1]),
                         .b_offset = d.offset(views[2])};
                   };
                   const auto device = record(kDevice), ref = record(kRef);
                   // A failed ASSERT returns from this lambda only: the comparison and seen.add
                   // are skipped for this case, and the loops go on with the next one.
                   ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
                   d.expect_equal();
                   seen.add(r.launched());
                 });
      }
    }
  }
  seen.expect(kernels);
}

// The record's count is n while its b view holds 3 * n gates. Both out and cell take part in the
// comparison, so a change to the cell state in place is checked as well as the output.
inline void test_recurrent_cell(OperatorRunner& r) {
  for (int32_t n : kCounts) {
    r.run_case("LSTM_I16 n " + std::to_string(n), [&](Differential& d) {
      std::vector<int16_t> gates(3 * (size_t)n);
      // 40503 is odd, so multiplying by it modulo 65536 maps different j to different int16
      // values: 1 gives -25033, 2 gives 15470, 3 gives -9563. The largest count, 1000, yields 3000
      // distinct gates.
      for (size_t j = 0; j < gates.size(); ++j) gates[j] = (int16_t)(j * 40503u);  // spread over every value
      // The set of values is fixed for a given n; the shuffle changes which gates meet in one
      // element from seed to seed. Without it element j would see the same gates in every run.
      std::shuffle(gates.begin(), gates.end(), d.rng());
      const int out = d.i16(n), cell = d.i16(n), b = d.values(gates);
      auto record = [&](Side s) {
        return sx_dru_elementwise_params_t{.out = d.buffer(s, out), .a = d.buffer(s, cell), .b = d.buffer(s, b),
                                           .count = n, .out_offset = d.offset(out), .a_offset = d.offset(cell),
                                           .b_offset = d.offset(b)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_LSTM_I16, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal({b});  // the gates are scratch: the reference does not write them back
    });
  }
}

// Two groups share the sizes: operators with one input, whose element types vary, and float
// operators with a scalar. There is no kernel list to check, so a case passes on its status and
// results alone.
inline void test_unary_and_scalar(OperatorRunner& r) {
  const sx_dru_op_t unary[] = {SX_DRU_OP_I32_TO_F32, SX_DRU_OP_I8_TO_F32,   SX_DRU_OP_F32_TO_I16, SX_DRU_OP_I32_TO_I16,
                               SX_DRU_OP_EXP_F32,    SX_DRU_OP_GELU_F32,    SX_DRU_OP_GELU_I16,   SX_DRU_OP_RELU_F32,
                               SX_DRU_OP_SIGMOID_F32, SX_DRU_OP_TANH_F32};
  for (int32_t n : kCounts) {
    for (sx_dru_op_t op : unary) {
      r.run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n), [&](Differential& d) {
        int a = 0, out = 0;
        // Picks the input's element type. An operator without a case of its own gets floats, so a
        // new one that reads integers needs a case here.
        switch (op) {
          case SX_DRU_OP_I32_TO_F32:
          case SX_DRU_OP_I32_TO_I16: a = d.i32(n); break;
          case SX_DRU_OP_I8_TO_F32: a = d.i8(n); break;
          case SX_DRU_OP_GELU_I16: a = d.i16(n); break;
          // 90 lies beyond the logarithm of the largest float, about 88.7, so the exponential
          // meets overflow at one end and results below the smallest normal float at the other.
          // For the remaining operators 40 goes past the saturation ends at 32 and -32.
          default: a = d.values(special_floats(d.rng(), n, op == SX_DRU_OP_EXP_F32 ? 90.0f : 40.0f)); break;
        }
        // out has to match the operator's result type: these three write int16, the other seven
        // float. A new operator with an int16 result must be added here.
        const bool i16_out = op == SX_DRU_OP_F32_TO_I16 || op == SX_DRU_OP_I32_TO_I16 || op == SX_DRU_OP_GELU_I16;
        out = i16_out ? d.i16(n) : d.f32(n);
        auto record = [&](Side s) {
          return sx_dru_unary_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .count = n,
                                       .out_offset = d.offset(out), .a_offset = d.offset(a)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        // The exponential is the one operator here that may differ between device and reference,
        // so its output is held to a bound derived from the runner's figure. The others have to
        // agree exactly.
        if (op == SX_DRU_OP_EXP_F32) {
          d.expect_within_ulps_f32(out, exp_tolerance_ulps(r.exp_bound_ulps()));
        } else {
          d.expect_equal();
        }
      });
    }
    for (sx_dru_op_t op : {SX_DRU_OP_ADD_SCALAR_F32, SX_DRU_OP_SCALAR_DIV_F32, SX_DRU_OP_MUL_SCALAR_F32,
                           SX_DRU_OP_SCALAR_SUB_F32}) {
      r.run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n), [&](Differential& d) {
        const int out = d.f32(n), a = d.values(special_floats(d.rng(), n, 4.0f));
        auto record = [&](Side s) {
          // The scalar is -5/16, which a float holds exactly, so it brings in no rounding of its
          // own and a mismatch points to the operation.
          return sx_dru_scalar_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .scalar = -0.3125f,
                                        .count = n, .out_offset = d.offset(out), .a_offset = d.offset(a)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
}

inline void test_broadcast(OperatorRunner& r, const std::vector<std::string>& kernels) {
  // Concat: 12 columns (float4, at a 16-byte offset and at one that is not),
  // 10 columns (scalar); the row operators over rows and columns that are
  // not multiples of the 8 x 8 block.
  const struct {
    int32_t rows, cols, offset;  // offset -1: the harness's own
  } cases[] = {{3, 12, 16}, {5, 12, 8}, {4, 10, -1}, {1, 1, -1}, {7, 13, -1}, {9, 17, 16}, {0, 4, -1}, {6, 0, -1}};
  KernelSet seen;
  for (const auto& k : cases) {
    for (sx_dru_op_t op : {SX_DRU_OP_CONCAT_F32, SX_DRU_OP_ADD_ROW_F32, SX_DRU_OP_MUL_ROW_F32, SX_DRU_OP_ADD_BIAS_I32}) {
      r.run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols, k.offset}), [&](Differential& d) {
        // One record type serves four operators whose views differ in size. For 3x12, n is 36:
        // concat reads two inputs of 36 and writes 72, the float row operators take a b of 12, and
        // the bias operator pairs int32 views of 36 with an int8 b of 12. The cast comes first so
        // that the product is formed in size_t.
        const size_t n = (size_t)k.rows * k.cols;
        const bool concat = op == SX_DRU_OP_CONCAT_F32, bias = op == SX_DRU_OP_ADD_BIAS_I32;
        // k.offset reaches the three float operators; the bias operator takes the harness's
        // offsets in every case. With 0 rows and 4 columns n is 0, yet b still has four elements
        // for all but concat.
        const int out = bias ? d.i32(n) : d.at(k.offset).f32(concat ? 2 * n : n);
        const int a = bias ? d.i32(n) : d.at(k.offset).f32(n);
        const int b = bias ? d.i8(k.cols) : d.at(k.offset).f32(concat ? n : k.cols);
        auto record = [&](Side s) {
          return sx_dru_broadcast_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .b = d.buffer(s, b),
                                           .rows = k.rows, .cols = k.cols, .out_offset = d.offset(out),
                                           .a_offset = d.offset(a), .b_offset = d.offset(b)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
        seen.add(r.launched());
      });
    }
  }
  seen.expect(kernels);
}

// Three operators with one input share the record though their outputs differ: softmax turns int16
// into int32, reverse keeps rows * cols floats, and the row sum leaves one float per row.
inline void test_rows(OperatorRunner& r, const std::vector<std::string>& kernels) {
  // Softmax: 16 and 1025 columns stride (taabe24), 32, 33 (a partial
  // warp) and 1024 have a thread per column (taabe27); rows hold the int16
  // extremes. Reverse and row sum over the same shapes.
  const struct {
    int32_t rows, cols;
  } cases[] = {{3, 16}, {2, 32}, {3, 33}, {2, 1024}, {2, 1025}, {1, 1}, {5, 300}, {0, 8}, {3, 0}};
  KernelSet seen;
  for (const auto& k : cases) {
    for (sx_dru_op_t op : {SX_DRU_OP_SOFTMAX_I16, SX_DRU_OP_REVERSE_ROWS, SX_DRU_OP_ROW_SUM_F32}) {
      r.run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols}), [&](Differential& d) {
        const size_t n = (size_t)k.rows * k.cols;
        int out = 0, a = 0;
        if (op == SX_DRU_OP_SOFTMAX_I16) {
          out = d.i32(n);
          a = d.i16(n);  // a share of -32768 and 32767
        } else {
          // With 3 rows and 0 columns the row sum reads nothing but still has three outputs, so
          // zero columns does not mean an empty result.
          out = d.f32(op == SX_DRU_OP_ROW_SUM_F32 ? k.rows : n);
          // A float sum depends on the order of its additions and the comparison below is exact,
          // so a kernel has to round a row's sum just as the reference does. The range keeps the
          // inputs finite.
          a = d.f32(n, -1000.0f, 1000.0f);
        }
        auto record = [&](Side s) {
          return sx_dru_rows_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .rows = k.rows, .cols = k.cols,
                                      .out_offset = d.offset(out), .a_offset = d.offset(a)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
        seen.add(r.launched());
      });
    }
  }
  seen.expect(kernels);
}

// Both operators run on one Differential and are compared once afterwards, so the fill must also
// leave the copied data alone. The views are int8, which makes n the element count and the length
// in bytes at once.
inline void test_copy_and_zero(OperatorRunner& r) {
  for (int32_t n : {0, 1, 7, 1000}) {
    r.run_case("COPY and ZERO n " + std::to_string(n), [&](Differential& d) {
      const int dst = d.i8(n), src = d.i8(n), zero = d.i8(n);
      auto copy = [&](Side s) {
        return sx_dru_copy_params_t{.dst = d.buffer(s, dst), .src = d.buffer(s, src), .length = n,
                                    .dst_offset = d.offset(dst), .src_offset = d.offset(src)};
      };
      auto clear = [&](Side s) {
        return sx_dru_zero_params_t{.dst = d.buffer(s, zero), .length = n, .offset = d.offset(zero)};
      };
      const auto copy_device = copy(kDevice), copy_ref = copy(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_COPY, &copy_device, &copy_ref), SX_STATUS_SUCCESS);
      const auto zero_device = clear(kDevice), zero_ref = clear(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_ZERO, &zero_device, &zero_ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
  // The cases above never fetch the list, so this single check covers all four sizes. By the
  // contract of launched() it would also hold names that an earlier user of the same runner had
  // not fetched.
  EXPECT_TRUE(r.launched().empty());  // copies and fills, no kernels
}

// Compares the ordered launch list case by case instead of collecting names in a KernelSet, so
// kernels must spell out the full sequence of one attention run, the same for every shape.
inline void test_attention(OperatorRunner& r, const std::vector<std::string>& kernels) {
  const struct {
    int32_t length, heads, channels, window, mask_limit;
  } cases[] = {
      {1, 1, 4, 1, -1},  {9, 2, 16, 2, 0},  {17, 2, 32, 4, 2}, {12, 3, 15, 1, -1}, {24, 2, 24, 4, -1},
      {33, 1, 8, 0, 5},  {20, 2, 18, 3, 1}, {0, 2, 16, 1, -1}, {6, 4, 14, 0, 2},  {5, 2, 1, 1, -1},
  };
  for (const auto& k : cases) {
    r.run_case("ATTENTION_F32 " + shape({k.length, k.heads, k.channels, k.window, k.mask_limit}), [&](Differential& d) {
      // Channels per head, rounded down. 14 channels over 4 heads give 3, leaving 2 channels that
      // belong to no head but still lie in out and are compared. 1 channel over 2 heads gives 0,
      // which makes that case an empty one.
      const int32_t D = k.channels / k.heads;
      // The relative tables have 2 * window + 1 rows of D values: window 2 with D 8 gives 5 * 8 =
      // 40 floats, and window 0 still leaves one row.
      const size_t lc = (size_t)k.length * k.channels, rel = (size_t)(2 * k.window + 1) * D;
      const int out = d.f32(lc), q = d.f32(lc), key = d.f32(lc), value = d.f32(lc);
      const int rk = d.f32(rel), rv = d.f32(rel);
      // One score per head and pair of positions: 2 heads at length 17 take 2 * 17 * 17 = 578
      // floats.
      const int scores = d.f32((size_t)k.heads * k.length * k.length);
      auto record = [&](Side s) {
        return sx_dru_attention_params_t{
            .out = d.buffer(s, out), .query = d.buffer(s, q), .key = d.buffer(s, key), .value = d.buffer(s, value),
            .rel_key = d.buffer(s, rk), .rel_value = d.buffer(s, rv), .scores = d.buffer(s, scores),
            .length = k.length, .heads = k.heads, .channels = k.channels, .window = k.window,
            .mask_limit = k.mask_limit, .out_offset = d.offset(out), .query_offset = d.offset(q),
            .key_offset = d.offset(key), .value_offset = d.offset(value), .rel_key_offset = d.offset(rk),
            .rel_value_offset = d.offset(rv), .scores_offset = d.offset(scores)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_ATTENTION_F32, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_close_f32(out, kSummationTolerance);
      // The arguments name the views to leave out. out was compared with its tolerance just above;
      // the five inputs stay in, so the operator must not alter them.
      d.expect_equal({out, scores});  // scores are scratch
      // Fetched in every case, empty ones included, so that the launches of one case cannot turn
      // up in the list of the next.
      const std::vector<std::string> launched = r.launched();
      // With length 0 or D 0 there is nothing to compute, and what is launched then is left open.
      if (k.length > 0 && D > 0) {
        EXPECT_EQ(launched, kernels);
      }
    });
  }
}

// The channel counts include multiples of 16 and others, and the tap counts both odd and even
// ones. The kernel list is checked against the whole table, so removing a row can leave a kernel
// unreached.
inline void test_depthwise_conv(OperatorRunner& r, const std::vector<std::string>& kernels) {
  const struct {
    int32_t rows, channels, taps;
  } cases[] = {{5, 20, 1}, {6, 40, 3}, {7, 33, 5}, {4, 16, 7}, {3, 70, 9}, {5, 24, 4}, {3, 8, 2}, {0, 16, 3}};
  KernelSet seen;
  for (const auto& k : cases) {
    r.run_case("DEPTHWISE_CONV1D_I8 " + shape({k.rows, k.channels, k.taps}), [&](Differential& d) {
      const int out = d.i32((size_t)k.rows * k.channels);  // random: the operator adds to it
      const int w = d.i8((size_t)k.taps * k.channels);
      // There is no padding: each output row reads taps input rows, so 7 rows at 5 taps need 7 + 5
      // - 1 = 11. With 0 rows the input still has taps - 1 rows. Keep taps at 1 or more, because 0
      // rows with 0 taps would turn -1 into a huge size.
      const int in = d.i16((size_t)(k.rows + k.taps - 1) * k.channels);
      auto record = [&](Side s) {
        return sx_dru_depthwise_conv_params_t{.out = d.buffer(s, out), .weights = d.buffer(s, w),
                                              .input = d.buffer(s, in), .rows = k.rows, .channels = k.channels,
                                              .taps = k.taps, .out_offset = d.offset(out),
                                              .weights_offset = d.offset(w), .input_offset = d.offset(in)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_DEPTHWISE_CONV1D_I8, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
      seen.add(r.launched());
    });
  }
  seen.expect(kernels);
}

inline void test_conv(OperatorRunner& r, const std::vector<std::string>& kernels) {
  // in_channels % 4 == 0 with aligned operands (tiles, taabe247) and not;
  // rows and output channels that are not multiples of 16; more than 16
  // vectors per output so the tile loop turns.
  const struct {
    // Counting vectors of four inputs, 24 channels at 3 taps make 72 / 4 = 18, the one case above
    // 16; the next largest, 16 channels at 3 taps, makes 12. That one has a channel count
    // divisible by 4 but the harness's offsets, so it tests the alignment condition on its own.
    int32_t rows, out_channels, in_channels, taps, offset;  // offset of the input and weights, -1: harness
  } cases[] = {{5, 8, 16, 1, 16}, {19, 20, 24, 3, 8}, {7, 8, 16, 3, -1}, {9, 4, 5, 1, -1}, {4, 5, 7, 3, -1},
               {33, 17, 12, 2, 0}, {1, 4, 32, 1, 8}, {0, 4, 16, 1, 0}};
  KernelSet seen;
  for (const auto& k : cases) {
    r.run_case("CONV1D_I8 " + shape({k.rows, k.out_channels, k.in_channels, k.taps, k.offset}), [&](Differential& d) {
      const int out = d.i32((size_t)k.rows * k.out_channels);
      // Each output channel has its own taps * in_channels weights: 20 outputs at 3 taps and 24
      // inputs take 1440. Weights and input follow the case's offset, while out stays at the
      // harness's.
      const int w = k.offset >= 0 ? d.at(k.offset).i8((size_t)k.out_channels * k.taps * k.in_channels)
                                  : d.i8((size_t)k.out_channels * k.taps * k.in_channels);
      const int in = d.at(k.offset).i16((size_t)(k.rows + k.taps - 1) * k.in_channels);
      auto record = [&](Side s) {
        return sx_dru_conv_params_t{.out = d.buffer(s, out), .weights = d.buffer(s, w), .input = d.buffer(s, in),
                                    .rows = k.rows, .out_channels = k.out_channels, .in_channels = k.in_channels,
                                    .taps = k.taps, .out_offset = d.offset(out), .weights_offset = d.offset(w),
                                    .input_offset = d.offset(in)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_CONV1D_I8, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
      seen.add(r.launched());
    });
  }
  seen.expect(kernels);
}

inline void test_conv_transpose(OperatorRunner& r) {
  // Kernels that are multiples of the stride (8/4 over 5 frames, stride 1,
  // one frame); the others are declined and run as the reference.
  const struct {
    int32_t kernel, stride, frames, channels;
  } cases[] = {{8, 4, 5, 20}, {4, 2, 6, 40}, {3, 1, 7, 8}, {16, 8, 3, 17}, {12, 6, 1, 16},
               {10, 4, 3, 16}, {5, 2, 4, 16}, {4, 4, 0, 16}, {0, 2, 3, 8}};
  for (const auto& k : cases) {
    r.run_case("DEPTHWISE_CONV_TRANSPOSE1D_I8 " + shape({k.kernel, k.stride, k.frames, k.channels}), [&](Differential& d) {
      // Each frame starts stride rows after the one before, and the last adds a whole kernel: 5
      // frames at 8/4 give 4 * 4 + 8 = 24 rows. Zero frames need the separate branch, since the
      // formula would give kernel - stride rows.
      const int64_t out_rows = k.frames > 0 ? (int64_t)(k.frames - 1) * k.stride + k.kernel : 0;
      const int out = d.i32((size_t)out_rows * k.channels);  // random: the operator adds to it
      const int w = d.i8((size_t)k.kernel * k.channels);
      const int in = d.i16((size_t)k.frames * k.channels);
      auto record = [&](Side s) {
        return sx_dru_conv_transpose_params_t{.out = d.buffer(s, out), .weights = d.buffer(s, w),
                                              .input = d.buffer(s, in), .frames = k.frames, .channels = k.channels,
                                              .kernel = k.kernel, .stride = k.stride, .out_offset = d.offset(out),
                                              .weights_offset = d.offset(w), .input_offset = d.offset(in)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
      const std::vector<std::string> launched = r.launched();
      // Exactly one launch is expected where the kernel is a positive multiple of the stride and
      // there are frames, none otherwise: 8/4 gives 1, 10/4 gives 0. The test for kernel > 0 is
      // needed because 0 % 2 is also 0. The stride must not be 0 in any case, as it is the divisor
      // here.
      EXPECT_EQ(launched.size(), k.kernel % k.stride == 0 && k.frames > 0 && k.kernel > 0 ? 1u : 0u);
    });
  }
}

inline void test_linear(OperatorRunner& r, const std::vector<std::string>& kernels) {
  const struct {
    int32_t rows, out_features, in_features, offset;  // input offset, -1: the harness's own
  } cases[] = {{1, 512, 64, 8},  {2, 1030, 64, 0}, {1, 1024, 36, 16}, {3, 17, 20, -1}, {1, 1, 20, 8},
               {4, 16, 13, 0},   {2, 40, 100, 0},  {0, 4, 16, 0},     {1, 1100, 8, 2}};
  KernelSet seen;
  for (const auto& k : cases) {
    // Both operators run on every shape and feed one set, so the list can name kernels of either.
    for (sx_dru_op_t op : {SX_DRU_OP_LINEAR_I16, SX_DRU_OP_LINEAR_ADD_I16}) {
      r.run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.out_features, k.in_features, k.offset}),
               [&](Differential& d) {
                 const int out = d.i16((size_t)k.rows * k.out_features);  // read by LINEAR_ADD_I16
                 const int in = d.at(k.offset).i16((size_t)k.rows * k.in_features);
                 // The record is given offsets for out and input but none for weights and bias,
                 // which is why these two views are requested with false, unlike the others. A
                 // view placed further into its buffer could not be described to the operator.
                 const int w = d.i8((size_t)k.out_features * k.in_features, false);
                 const int b = d.i8(k.out_features, false);
                 auto record = [&](Side s) {
                   return sx_dru_linear_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                                 .weights = d.buffer(s, w), .bias = d.buffer(s, b), .rows = k.rows,
                                                 .out_features = k.out_features, .in_features = k.in_features,
                                                 .out_offset = d.offset(out), .input_offset = d.offset(in)};
                 };
                 const auto device = record(kDevice), ref = record(kRef);
                 ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
                 d.expect_equal();
                 seen.add(r.launched());
               });
    }
  }
  seen.expect(kernels);
}

// Layer norm and row quantisation share the shapes but not the kind of check: the first allows a
// tolerance on its output, the second must match exactly, scales included.
inline void test_row_normalisations(OperatorRunner& r) {
  const struct {
    int32_t rows, cols;
  } cases[] = {{1, 7}, {6, 16}, {13, 129}, {5, 64}, {3, 1}, {0, 8}, {2, 0}, {7, 100}};
  for (const auto& k : cases) {
    r.run_case("LAYER_NORM_F32 " + shape({k.rows, k.cols}), [&](Differential& d) {
      const size_t n = (size_t)k.rows * k.cols;
      // Values from -3 to 5 average about 1, so the mean has to be subtracted for the result to
      // come out right. With one column each value equals its row's mean, the variance is 0 and
      // only epsilon keeps the divisor from 0. gamma and beta have one int8 per column.
      const int out = d.f32(n), in = d.f32(n, -3.0f, 5.0f), gamma = d.i8(k.cols), beta = d.i8(k.cols);
      auto record = [&](Side s) {
        return sx_dru_layer_norm_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                          .gamma = d.buffer(s, gamma), .beta = d.buffer(s, beta), .epsilon = 1e-5f,
                                          .rows = k.rows, .cols = k.cols, .out_offset = d.offset(out),
                                          .input_offset = d.offset(in), .gamma_offset = d.offset(gamma),
                                          .beta_offset = d.offset(beta)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_LAYER_NORM_F32, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_close_f32(out, kSummationTolerance);
      d.expect_equal({out});
    });
    // Quantisation, with rows of zeros, of NaN and of -0.0 among them.
    for (float fill : {1.0f, 0.0f, NAN, -0.0f}) {
      r.run_case("QUANTIZE_ROWS_I16 " + shape({k.rows, k.cols}) + " fill " + std::to_string(fill), [&](Differential& d) {
        const size_t n = (size_t)k.rows * k.cols;
        std::vector<float> values = special_floats(d.rng(), n, 3.0f);
        // Infinities become 2.5, inside the ordinary range of 3. NaN and large finite specials
        // such as 1e30 stay in.
        for (auto& v : values) v = std::isinf(v) ? 2.5f : v;
        // A fill of 1.0 means that the values stay as drawn; the other three overwrite the second
        // row. For 13x129 that is elements 129 to 257. A single row is left alone, as the range
        // would run past the end. NaN compares unequal to 1.0, so it takes this branch too.
        if (fill != 1.0f && k.rows > 1) std::fill(values.begin() + k.cols, values.begin() + 2 * k.cols, fill);
        // The operator has two outputs, and scales holds one float per row. With 2 rows and 0
        // columns it still has two elements although out is empty.
        const int out = d.i16(n), scales = d.f32(k.rows), in = d.values(values);
        auto record = [&](Side s) {
          return sx_dru_quantize_params_t{.out = d.buffer(s, out), .scales = d.buffer(s, scales),
                                          .input = d.buffer(s, in), .rows = k.rows, .cols = k.cols,
                                          .out_offset = d.offset(out), .scales_offset = d.offset(scales),
                                          .input_offset = d.offset(in)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_QUANTIZE_ROWS_I16, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
}

inline void test_normalize_and_transpose(OperatorRunner& r) {
  const struct {
    int32_t a, b, c;  // normalise: rows a, features b; transpose: batch a, rows b, cols c
  } cases[] = {{1, 1, 1}, {17, 33, 5}, {3, 16, 64}, {5, 7, 40}, {0, 4, 4}, {4, 0, 3}};
  // Both operators read the same table: {5, 7, 40} normalises 5 rows of 7 features and transposes
  // 5 matrices of 7x40. c plays no part in the first.
  for (const auto& k : cases) {
    r.run_case("NORMALIZE_I16 " + shape({k.a, k.b}), [&](Differential& d) {
      const size_t n = (size_t)k.a * k.b;
      const int out = d.i16(n), in = d.i16(n);
      // One shift and one scale per feature, used for all rows, so both have 4 elements even in
      // the case with no rows.
      const int shift = d.i16(k.b), scale = d.i16(k.b);
      auto record = [&](Side s) {
        return sx_dru_normalize_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                         .shift = d.buffer(s, shift), .scale = d.buffer(s, scale), .rows = k.a,
                                         .features = k.b, .out_offset = d.offset(out), .input_offset = d.offset(in)};
      };
      // Shift and scale are read from their buffers' start: both records
      // point at views whose offsets the operator ignores.
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_NORMALIZE_I16, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
    r.run_case("TRANSPOSE_I8 " + shape({k.a, k.b, k.c}), [&](Differential& d) {
      const size_t n = (size_t)k.a * k.b * k.c;
      // out and in have the same element count whichever way round the rows and columns go, so a
      // mix-up shows in the contents alone. The larger cases therefore have unequal rows and
      // columns, such as 33x5 and 16x64.
      const int out = d.i8(n), in = d.i8(n);
      auto record = [&](Side s) {
        return sx_dru_transpose_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in), .batch = k.a,
                                         .rows = k.b, .cols = k.c, .out_offset = d.offset(out),
                                         .input_offset = d.offset(in)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_TRANSPOSE_I8, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
}

}  // namespace dru_test
