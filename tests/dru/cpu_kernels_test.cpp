// The CPU kernels against the reference operators, driven by the rows of
// src/dru/cpu/kernels.inc: every registered kernel runs, at every
// instruction-set level the processor has and with 1, 2 and 3 threads,
// through the tester of its operator's parameter record kind (ops.inc) and
// that tester's table of cases. A row whose record kind has no tester does
// not compile; an operator its kind's tester has no case table for fails.
#include "dru/cpu/cpu_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "cpu_kernel_harness.h"
#include "dru/fixed_point.h"
#include "dru/op_record.h"

using dru_test::Differential;
using dru_test::IsaLevel;
using dru_test::kCpu;
using dru_test::KernelCases;
using dru_test::kRef;
using dru_test::Side;

namespace {

// Runs the CPU kernels and the reference operators on identical copies of the same buffers and
// compares the copies. The table built from kernels.inc pairs each operator with the tester of its
// record type; MatchReference takes one row and one instruction-set level and hands the tester a
// KernelCases, which supplies a context and a seed for each thread count. A tester creates its
// buffers in a Differential, fills one record per side from them, runs both and compares. The
// fused-sequence tests do the same for lists of steps, and the last tests call shared vector
// helpers directly.
std::string shape(std::initializer_list<int64_t> sizes) {
  std::string s;
  for (int64_t v : sizes) {
    if (!s.empty()) s += 'x';
    s += std::to_string(v);
  }
  return s;
}

// The tester of one parameter record kind: Tester<R>::run(cases, op) runs
// the kind's case table for operator op. Declared only: each kind that a
// kernel row needs has its specialisation below.
template <typename R>
struct Tester;

// The failure of an operator that its kind's tester does not know.
void no_case_table(sx_dru_op_t op, const char* kind) {
  // A record type can serve several operators, so a new operator of a known type compiles and ends
  // up here at run time. The failure is not fatal by itself; the testers leave run() by returning
  // this call.
  ADD_FAILURE() << "the " << kind << " tester has no case table for " << sx_dru_op_names[op];
}

// LSTM_I16 reads an elementwise record: its own cases.
void recurrent_cell(KernelCases& cases);

// Elementwise sums of two buffers, in float or int16. The operator picks the element type of all
// three buffers, and everything after that is shared by both operators.
template <>
struct Tester<sx_dru_elementwise_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    // Has to come before the next check, which would refuse LSTM_I16 although it uses the same
    // record type.
    if (op == SX_DRU_OP_LSTM_I16) return recurrent_cell(cases);
    if (op != SX_DRU_OP_ADD_F32 && op != SX_DRU_OP_ADD_I16) return no_case_table(op, "elementwise");
    // Lengths hit every per-task kernel: 16-, 8-wide and element loops, and
    // several tasks of odd lengths (262149 / 2 and / 3).
    for (int32_t n : {0, 20, 24, 32, 262144 + 5}) {
      cases.for_each_context(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n),
                             [&](sx_dru_context_t* c, uint32_t seed) {
                               Differential d(c, seed);
                               // The buffer calls give numbers, not pointers. d.buffer() turns a
                               // number into the buffer of one side, while d.offset() takes no
                               // side, so both records carry the same offsets.
                               const int out = op == SX_DRU_OP_ADD_F32 ? d.f32(n) : d.i16(n);
                               const int a = op == SX_DRU_OP_ADD_F32 ? d.f32(n) : d.i16(n);
                               const int b = op == SX_DRU_OP_ADD_F32 ? d.f32(n) : d.i16(n);
                               // Called once per side after all buffers exist. Building both
                               // records in one place keeps them alike in everything but the
                               // buffers they point to.
                               auto record = [&](Side s) {
                                 return sx_dru_elementwise_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a),
                                                                    .b = d.buffer(s, b), .count = n,
                                                                    .out_offset = d.offset(out),
                                                                    .a_offset = d.offset(a), .b_offset = d.offset(b)};
                               };
                               const auto cpu = record(kCpu), ref = record(kRef);
                               // A failed ASSERT leaves this lambda, not run(), so the remaining
                               // thread counts and lengths are still tested.
                               ASSERT_EQ(d.run(op, &cpu, &ref), SX_STATUS_SUCCESS);
                               d.expect_equal();
                             });
    }
  }
};

// Cases of LSTM_I16. The record's b holds three blocks of n values while out and a hold n each, so
// with n = 8 the gates have 24 values and count is still 8.
void recurrent_cell(KernelCases& cases) {
  // n = 65536 puts every int16 value into each gate block, so the vector
  // sigmoid and tanh are checked over all inputs.
  for (int32_t n : {0, 8, 20, 128, 200, 256, 8192 + 77, 65536}) {
    cases.for_each_context("LSTM_I16 n " + std::to_string(n), [&](sx_dru_context_t* c, uint32_t seed) {
      Differential d(c, seed);
      std::vector<int16_t> gates(3 * (size_t)n);
      // The cast keeps the low 16 bits: j = 0, 1, 2 give 0, -25033 and 15470. As the factor is
      // odd, any 65536 neighbouring j give 65536 different values.
      for (size_t j = 0; j < gates.size(); ++j) gates[j] = (int16_t)(j * 40503u);  // odd step: all values per block
      // At n = 65536 a shuffle would move values between the three blocks, and a block would no
      // longer hold each value once. Shorter runs are shuffled so that the pairing of the gates
      // changes with the seed.
      if (n < 65536) std::shuffle(gates.begin(), gates.end(), d.rng());
      const int out = d.i16(n), cell = d.i16(n), b = d.values(gates);
      auto record = [&](Side s) {
        return sx_dru_elementwise_params_t{.out = d.buffer(s, out), .a = d.buffer(s, cell), .b = d.buffer(s, b),
                                           .count = n, .out_offset = d.offset(out), .a_offset = d.offset(cell),
                                           .b_offset = d.offset(b)};
      };
      const auto cpu = record(kCpu), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_LSTM_I16, &cpu, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
}

// Operators that apply one row b to every row of a. The shapes include no rows, a single column,
// and widths such as 13 and 129 that leave a remainder after blocks of 8.
template <>
struct Tester<sx_dru_broadcast_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_MUL_ROW_F32 && op != SX_DRU_OP_ADD_ROW_F32 && op != SX_DRU_OP_ADD_BIAS_I32) {
      return no_case_table(op, "broadcast");
    }
    const struct { int32_t rows, cols; } shapes[] = {{1, 1}, {3, 6}, {5, 8}, {7, 13}, {0, 4}, {40007, 1}, {300, 129}};
    for (const auto& k : shapes) {
      cases.for_each_context(
          std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols}), [&](sx_dru_context_t* c, uint32_t seed) {
            Differential d(c, seed);
            const size_t n = (size_t)k.rows * k.cols;
            const bool bias = op == SX_DRU_OP_ADD_BIAS_I32;
            // The bias operator works on int32 sums with an int8 row, the two others on floats
            // throughout. Shape 3x6 gives 18 values for out and a.
            const int out = bias ? d.i32(n) : d.f32(n), a = bias ? d.i32(n) : d.f32(n);
            // One value per column, used again for each row, so b has 6 values for 3x6 and does
            // not grow with the rows.
            const int b = bias ? d.i8(k.cols) : d.f32(k.cols);
            auto record = [&](Side s) {
              return sx_dru_broadcast_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .b = d.buffer(s, b),
                                               .rows = k.rows, .cols = k.cols, .out_offset = d.offset(out),
                                               .a_offset = d.offset(a), .b_offset = d.offset(b)};
            };
            const auto cpu = record(kCpu), ref = record(kRef);
            ASSERT_EQ(d.run(op, &cpu, &ref), SX_STATUS_SUCCESS);
            d.expect_equal();
          });
    }
  }
};

// Attention is the one operator here whose vector kernels may differ from the reference within a
// tolerance, since they add floats in another order. The tester therefore first decides which
// comparison a shape gets at the current level.
template <>
struct Tester<sx_dru_attention_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_ATTENTION_F32) return no_case_table(op, "attention");
    const struct {
      int32_t length, heads, channels, window, mask_limit;
    } shapes[] = {
        {1, 1, 4, 1, -1},   {9, 2, 16, 2, 0}, {17, 2, 32, 4, 2}, {12, 3, 15, 1, -1},
        {40, 2, 48, 4, -1}, {33, 1, 8, 0, 5}, {20, 2, 18, 3, 1}, {0, 2, 16, 1, -1},
    };
    for (const auto& k : shapes) {
      // Channels per head. 12x3x15 gives 5 and 20x2x18 gives 9, neither a multiple of 4, so these
      // shapes are compared exactly at every level. 17x2x32 gives 16 and is compared exactly at
      // the generic level alone.
      const int32_t D = k.channels / k.heads;
      // The generic kernels (chosen by D or by the level) must equal the
      // reference exactly; the vector ones within the tolerance.
      const bool exact =
          cases.level() == IsaLevel::kGeneric || D % 4 != 0 || (cases.level() == IsaLevel::kSse41 && D % 4 != 0);
      cases.for_each_context("ATTENTION_F32 " + shape({k.length, k.heads, k.channels, k.window, k.mask_limit}),
                             [&](sx_dru_context_t* c, uint32_t seed) {
                               Differential d(c, seed);
                               // The relative tables have 2 * window + 1 rows of D values and no
                               // factor for the heads. For 9x2x16 with window 2 that is 5 * 8 = 40
                               // values, and a window of 0 still leaves one row.
                               const size_t lc = (size_t)k.length * k.channels, rel = (size_t)(2 * k.window + 1) * D;
                               const int out = d.f32(lc), q = d.f32(lc), key = d.f32(lc), value = d.f32(lc);
                               const int rk = d.f32(rel), rv = d.f32(rel);
                               // One length x length square per head: 2 * 9 * 9 = 162 values for
                               // 9x2x16.
                               const int scores = d.f32((size_t)k.heads * k.length * k.length);
                               auto record = [&](Side s) {
                                 return sx_dru_attention_params_t{.out = d.buffer(s, out), .query = d.buffer(s, q),
                                                                  .key = d.buffer(s, key),
                                                                  .value = d.buffer(s, value),
                                                                  .rel_key = d.buffer(s, rk),
                                                                  .rel_value = d.buffer(s, rv),
                                                                  .scores = d.buffer(s, scores), .length = k.length,
                                                                  .heads = k.heads, .channels = k.channels,
                                                                  .window = k.window, .mask_limit = k.mask_limit,
                                                                  .out_offset = d.offset(out),
                                                                  .query_offset = d.offset(q),
                                                                  .key_offset = d.offset(key),
                                                                  .value_offset = d.offset(value),
                                                                  .rel_key_offset = d.offset(rk),
                                                                  .rel_value_offset = d.offset(rv),
                                                                  .scores_offset = d.offset(scores)};
                               };
                               const auto cpu = record(kCpu), ref = record(kRef);
                               ASSERT_EQ(d.run(SX_DRU_OP_ATTENTION_F32, &cpu, &ref), SX_STATUS_SUCCESS);
                               // Scores are scratch: the CPU leaves unused entries alone.
                               if (exact) {
                                 d.expect_equal({scores});
                               } else {
                                 // Leaving out the output here does not leave it unchecked: the
                                 // next line compares it within the tolerance. The inputs stay in
                                 // the exact comparison, so a kernel that writes into one of them
                                 // is caught.
                                 d.expect_equal({scores, out});
                                 d.expect_close_f32(out, dru_test::kSummationTolerance);
                               }
                             });
    }
  }
};

// Softmax over rows of int16 values with int32 results. Random shapes come first, then one table
// made by hand that walks through the distances from a row's maximum, which random values would
// hit by chance.
template <>
struct Tester<sx_dru_rows_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_SOFTMAX_I16) return no_case_table(op, "rows");
    // The last shapes are above the passes' grain, so they run as several
    // tasks of rows (with a remainder of rows and of columns).
    const struct { int32_t rows, cols; } shapes[] = {{3, 1},     {5, 16},   {7, 20},   {9, 24},
                                                     {4, 48},    {0, 16},   {2051, 32}, {1537, 40},
                                                     {4099, 13}};
    for (const auto& k : shapes) {
      cases.for_each_context("SOFTMAX_I16 " + shape({k.rows, k.cols}), [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const int out = d.i32((size_t)k.rows * k.cols), a = d.i16((size_t)k.rows * k.cols);
        auto record = [&](Side s) {
          return sx_dru_rows_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .rows = k.rows, .cols = k.cols,
                                      .out_offset = d.offset(out), .a_offset = d.offset(a)};
        };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_SOFTMAX_I16, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
    // Every distance 0 to 16383 and the saturated gaps, as rows of 16 whose
    // first element is the maximum.
    std::vector<int16_t> logits;
    // Each row covers 15 distances and the next row goes on where it stopped: 0 to 14, then 15 to
    // 29, up to 16425 to 16439 in the last of the 1096 rows.
    for (int32_t l = 0; l < 16384 + 45; l += 15) {
      logits.push_back(16383);
      for (int32_t j = 0; j < 15; ++j) logits.push_back((int16_t)(16383 - std::min(l + j, 16383 + 16384)));
    }
    // Exactly 16 values, one more row. It holds the maximum twice and a gap of 32767 - (-32768) =
    // 65535, which does not fit in 16 bits. Values added here must come in groups of 16.
    logits.insert(logits.end(), {32767, -32768, -32768, 32767, 0, 1, -1, 32766, -32767, 5, 5, 5, 5, 5, 5, 5});
    // 1096 rows from the loop and the one above make 1097. The division rounds down, so a partial
    // last row would not be tested.
    const int32_t rows = (int32_t)(logits.size() / 16);
    cases.for_each_context("SOFTMAX_I16 distances", [&](sx_dru_context_t* c, uint32_t seed) {
      Differential d(c, seed);
      const int out = d.i32(logits.size()), a = d.values(logits);
      auto record = [&](Side s) {
        return sx_dru_rows_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .rows = rows, .cols = 16,
                                    .out_offset = d.offset(out), .a_offset = d.offset(a)};
      };
      const auto cpu = record(kCpu), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_SOFTMAX_I16, &cpu, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
};

// Normalisation of int16 rows with one shift and one scale per feature. Widths 7, 8, 16 and 24
// give rows shorter than 8 values as well as one, two and three groups of 8.
template <>
struct Tester<sx_dru_normalize_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_NORMALIZE_I16) return no_case_table(op, "normalize");
    const struct { int32_t rows, features; } shapes[] = {{1, 7}, {500, 8}, {3000, 16}, {2049, 24}, {5, 7}};
    for (const auto& k : shapes) {
      cases.for_each_context("NORMALIZE_I16 " + shape({k.rows, k.features}), [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        // Full-range inputs and shifts: differences beyond 16 bits occur.
        const int out = d.i16((size_t)k.rows * k.features), in = d.i16((size_t)k.rows * k.features);
        std::vector<int16_t> shift(k.features), scale(k.features);
        for (auto& v : shift) v = (int16_t)d.rng()();
        for (auto& v : scale) v = (int16_t)d.rng()();
        // Feature 0 gets a fixed shift so that large differences do not depend on the seed: an
        // input of 30000 is 40000 away from -10000, more than int16 can hold. Every shape needs at
        // least one feature for this.
        shift[0] = -10000;
        scale[0] = 1024;
        // Created with false, like the weights and the bias in the linear tester. These are the
        // buffers for which the record is given no offset; all others pass theirs on.
        const int sh = d.values(shift, false), sc = d.values(scale, false);
        auto record = [&](Side s) {
          return sx_dru_normalize_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                           .shift = d.buffer(s, sh), .scale = d.buffer(s, sc), .rows = k.rows,
                                           .features = k.features, .out_offset = d.offset(out),
                                           .input_offset = d.offset(in)};
        };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_NORMALIZE_I16, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
};

// A convolution in which each channel has its own taps. The operator adds to its output, so the
// starting contents of out are part of the input and must be the same on both sides.
template <>
struct Tester<sx_dru_depthwise_conv_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_DEPTHWISE_CONV1D_I8) return no_case_table(op, "depthwise_conv");
    const struct {
      int32_t rows, channels, taps;
    } shapes[] = {{5, 20, 3}, {6, 24, 1}, {7, 32, 3}, {4, 16, 4}, {3, 48, 7}, {0, 16, 3}};
    for (const auto& k : shapes) {
      cases.for_each_context(
          "DEPTHWISE_CONV1D_I8 " + shape({k.rows, k.channels, k.taps}), [&](sx_dru_context_t* c, uint32_t seed) {
            Differential d(c, seed);
            const int out = d.i32((size_t)k.rows * k.channels);  // added to
            // One weight per tap and channel: 3 * 20 = 60 for the first shape.
            const int w = d.i8((size_t)k.taps * k.channels);
            // An output row reads as many input rows as there are taps, so the input is taps - 1
            // rows longer than the output: 5 rows with 3 taps need 7. With no output rows the
            // input still has 2.
            const int in = d.i16((size_t)(k.rows + k.taps - 1) * k.channels);
            auto record = [&](Side s) {
              return sx_dru_depthwise_conv_params_t{.out = d.buffer(s, out), .weights = d.buffer(s, w),
                                                    .input = d.buffer(s, in), .rows = k.rows, .channels = k.channels,
                                                    .taps = k.taps, .out_offset = d.offset(out),
                                                    .weights_offset = d.offset(w), .input_offset = d.offset(in)};
            };
            const auto cpu = record(kCpu), ref = record(kRef);
            ASSERT_EQ(d.run(SX_DRU_OP_DEPTHWISE_CONV1D_I8, &cpu, &ref), SX_STATUS_SUCCESS);
            d.expect_equal();
          });
    }
  }
};

// The full convolution, where each output channel reads every input channel over all taps. The
// shapes are chosen around the blocks and tiles of the kernels, so a change of a block size calls
// for new shapes here.
template <>
struct Tester<sx_dru_conv_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_CONV1D_I8) return no_case_table(op, "conv");
    const struct {
      int32_t rows, out_channels, in_channels, taps;
    } shapes[] = {{5, 8, 16, 1},
                  {6, 6, 16, 3},
                  {7, 8, 16, 3},
                  {9, 4, 5, 1},
                  {4, 4, 8, 2},
                  {3, 12, 24, 2},
                  {8, 5, 7, 3},
                  {1, 4, 32, 1},
                  {0, 4, 16, 1},
                  // Whole register tiles of every level and a remainder, a
                  // partial last block of 32 outputs.
                  {29, 40, 16, 3},
                  {24, 64, 8, 1},
                  // Enough weights (80 x 5 x 128 values) that their
                  // packing runs as several tasks.
                  {6, 80, 128, 5}};
    for (const auto& k : shapes) {
      cases.for_each_context("CONV1D_I8 " + shape({k.rows, k.out_channels, k.in_channels, k.taps}),
                             [&](sx_dru_context_t* c, uint32_t seed) {
                               Differential d(c, seed);
                               const int out = d.i32((size_t)k.rows * k.out_channels);
                               // Every output channel has taps x in_channels weights. Shape
                               // 29x40x16x3 gives 40 * 3 * 16 = 1920 weights, and the input below
                               // has 31 * 16 = 496 values.
                               const int w = d.i8((size_t)k.out_channels * k.taps * k.in_channels);
                               const int in = d.i16((size_t)(k.rows + k.taps - 1) * k.in_channels);
                               auto record = [&](Side s) {
                                 return sx_dru_conv_params_t{.out = d.buffer(s, out), .weights = d.buffer(s, w),
                                                             .input = d.buffer(s, in), .rows = k.rows,
                                                             .out_channels = k.out_channels,
                                                             .in_channels = k.in_channels, .taps = k.taps,
                                                             .out_offset = d.offset(out),
                                                             .weights_offset = d.offset(w),
                                                             .input_offset = d.offset(in)};
                               };
                               const auto cpu = record(kCpu), ref = record(kRef);
                               ASSERT_EQ(d.run(SX_DRU_OP_CONV1D_I8, &cpu, &ref), SX_STATUS_SUCCESS);
                               d.expect_equal();
                             });
    }
  }
};

// Transposes each matrix of a batch by itself. With a single row or a single column the order of
// the bytes does not change, which is the plain copy.
template <>
struct Tester<sx_dru_transpose_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_TRANSPOSE_I8) return no_case_table(op, "transpose");
    // Narrow matrices (convolution taps), a copy each way, tiles with edges.
    const struct {
      int32_t batch, rows, cols;
    } shapes[] = {{7, 24, 3}, {3, 5, 16}, {2, 1, 9}, {4, 9, 1}, {2, 45, 70}, {300, 64, 3}, {0, 4, 4}};
    for (const auto& k : shapes) {
      cases.for_each_context("TRANSPOSE_I8 " + shape({k.batch, k.rows, k.cols}),
                             [&](sx_dru_context_t* c, uint32_t seed) {
                               Differential d(c, seed);
                               const size_t n = (size_t)k.batch * k.rows * k.cols;
                               // Both copies of out start out equal. A byte that the kernel skips
                               // keeps its old value while the reference writes the new one, so
                               // gaps show up in the comparison as well as wrong values.
                               const int out = d.i8(n), in = d.i8(n);
                               auto record = [&](Side s) {
                                 return sx_dru_transpose_params_t{.out = d.buffer(s, out),
                                                                  .input = d.buffer(s, in),
                                                                  .batch = k.batch,
                                                                  .rows = k.rows,
                                                                  .cols = k.cols,
                                                                  .out_offset = d.offset(out),
                                                                  .input_offset = d.offset(in)};
                               };
                               const auto cpu = record(kCpu), ref = record(kRef);
                               ASSERT_EQ(d.run(SX_DRU_OP_TRANSPOSE_I8, &cpu, &ref), SX_STATUS_SUCCESS);
                               d.expect_equal();
                             });
    }
  }
};

// The depthwise convolution that lengthens its input: each frame adds kernel rows to the output,
// and the next frame starts stride rows further on. Overlapping rows are summed, so the starting
// contents of out count here too.
template <>
struct Tester<sx_dru_conv_transpose_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8) return no_case_table(op, "conv_transpose");
    // (kernel, stride) pairs that divide, that decline (5, 2) and (6, 4), and
    // strides that are not multiples of four phases.
    const struct {
      int32_t kernel, stride, frames, channels;
    } shapes[] = {{4, 2, 5, 16}, {16, 8, 3, 24}, {8, 4, 10, 20}, {5, 2, 4, 16}, {6, 4, 3, 16},
                  {3, 1, 7, 8},  {10, 5, 6, 32}, {12, 6, 1, 16}, {4, 4, 0, 16}};
    for (const auto& k : shapes) {
      cases.for_each_context("DEPTHWISE_CONV_TRANSPOSE1D_I8 " + shape({k.kernel, k.stride, k.frames, k.channels}),
                             [&](sx_dru_context_t* c, uint32_t seed) {
                               Differential d(c, seed);
                               // The last frame starts at row (frames - 1) * stride and covers
                               // kernel rows: kernel 4, stride 2 and 5 frames give 4 * 2 + 4 = 12.
                               // Without frames the formula would give kernel - stride, so that
                               // case is set to 0 by hand.
                               const int64_t out_rows =
                                   k.frames > 0 ? (int64_t)(k.frames - 1) * k.stride + k.kernel : 0;
                               const int out = d.i32((size_t)out_rows * k.channels);  // added to
                               const int w = d.i8((size_t)k.kernel * k.channels);
                               const int in = d.i16((size_t)k.frames * k.channels);
                               auto record = [&](Side s) {
                                 return sx_dru_conv_transpose_params_t{.out = d.buffer(s, out),
                                                                       .weights = d.buffer(s, w),
                                                                       .input = d.buffer(s, in), .frames = k.frames,
                                                                       .channels = k.channels, .kernel = k.kernel,
                                                                       .stride = k.stride,
                                                                       .out_offset = d.offset(out),
                                                                       .weights_offset = d.offset(w),
                                                                       .input_offset = d.offset(in)};
                               };
                               const auto cpu = record(kCpu), ref = record(kRef);
                               // Has to succeed for (5, 2) and (6, 4) as well. The direct call
                               // further down shows that the CPU kernel refuses them, so the
                               // dispatch must get the result elsewhere.
                               ASSERT_EQ(d.run(SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &cpu, &ref), SX_STATUS_SUCCESS);
                               // Must stay ahead of the direct call below. Where the kernel
                               // accepts the shape, that call adds into the CPU copy a second
                               // time, and the two copies would no longer agree.
                               d.expect_equal();
                               // The CPU declines exactly when kernel % stride != 0.
                               EXPECT_EQ(sx_dru_cpu_depthwise_conv_transpose1d_i8(c->device, nullptr, &cpu),
                                         k.kernel % k.stride != 0 ? SX_STATUS_INVALID_ARGUMENT : SX_STATUS_SUCCESS);
                             });
    }
  }
};

// Matrix products with int8 weights and an int8 bias. LINEAR_I16 and LINEAR_ADD_I16 share the
// shapes and the record; the second also reads what out held before.
template <>
struct Tester<sx_dru_linear_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_LINEAR_I16 && op != SX_DRU_OP_LINEAR_ADD_I16) return no_case_table(op, "linear");
    const struct {
      int32_t rows, out_features, in_features;
    } shapes[] = {{1, 1, 20},
                  {1, 7, 20},
                  {1, 8, 32},
                  {1, 8, 16},
                  {2, 5, 8},
                  {3, 5, 17},
                  {4, 16, 64},
                  {1, 9, 48},
                  {5, 3, 24},
                  {0, 4, 16},
                  // Large enough for several tasks (smaller calls stay on one thread).
                  {17, 264, 1032},
                  {1, 4099, 1040}};
    for (const auto& k : shapes) {
      {
        cases.for_each_context(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.out_features, k.in_features}),
                               [&](sx_dru_context_t* c, uint32_t seed) {
                                 Differential d(c, seed);
                                 const int out = d.i16((size_t)k.rows * k.out_features);  // read by LINEAR_ADD_I16
                                 const int in = d.i16((size_t)k.rows * k.in_features);
                                 // One row of weights per output feature, whatever the number of
                                 // input rows: 264 * 1032 = 272448 values for the shape with 17
                                 // rows. The bias has one value per output feature.
                                 const int w = d.i8((size_t)k.out_features * k.in_features, false);
                                 const int b = d.i8(k.out_features, false);
                                 auto record = [&](Side s) {
                                   return sx_dru_linear_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                                                 .weights = d.buffer(s, w), .bias = d.buffer(s, b),
                                                                 .rows = k.rows, .out_features = k.out_features,
                                                                 .in_features = k.in_features,
                                                                 .out_offset = d.offset(out),
                                                                 .input_offset = d.offset(in)};
                                 };
                                 const auto cpu = record(kCpu), ref = record(kRef);
                                 ASSERT_EQ(d.run(op, &cpu, &ref), SX_STATUS_SUCCESS);
                                 d.expect_equal();
                               });
      }
    }
  }
};

// Floats for the conversions and activations: uniform in [-lo, hi] with a
// share of values at and beyond the saturation ends, infinities and NaN.
std::vector<float> special_floats(std::mt19937& rng, size_t n, float scale) {
  // Both zeros, both infinities, NaN and the subnormal -1e-42 are in the table, as well as 31.999
  // and -32.001, which lie just inside and just outside plus and minus 32.
  const float specials[] = {0.0f,      -0.0f, 32.0f,  -32.0f,  31.999f,  -32.001f,  1e30f,  -1e30f, INFINITY,
                            -INFINITY, NAN,   19.25f, -19.25f, 32767.0f, -32768.0f, 1e-30f, -1e-42f};
  // Draws lie between -scale and scale, evenly on both sides of zero.
  std::uniform_real_distribution<float> d(-scale, scale);
  std::uniform_int_distribution<int> pick(0, 9);
  std::vector<float> v(n);
  // About one value in ten comes from the table. Everything is drawn from the caller's generator,
  // so the seed in the failure message brings back the same values. A very short run may contain
  // no special value.
  for (auto& x : v) x = pick(rng) == 0 ? specials[rng() % (sizeof(specials) / sizeof(specials[0]))] : d(rng);
  return v;
}

// Lengths of the pass tests: empty, below and above a vector, a block and a
// half, and enough for several tasks with a remainder.
constexpr int32_t kPassLengths[] = {0, 5, 20, 97, 40000 + 7};

// Conversions and activations with one input and one output. Each length runs with separate
// buffers and, where the element sizes allow it, with the output written over the input.
template <>
struct Tester<sx_dru_unary_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_I32_TO_F32 && op != SX_DRU_OP_I32_TO_I16 && op != SX_DRU_OP_F32_TO_I16 &&
        op != SX_DRU_OP_GELU_I16 && op != SX_DRU_OP_GELU_F32 && op != SX_DRU_OP_SIGMOID_F32 && op != SX_DRU_OP_TANH_F32)
      return no_case_table(op, "unary");
    for (int32_t n : kPassLengths) {
      {
        for (bool in_place : {false, true}) {
          cases.for_each_context(
              std::string(sx_dru_op_names[op]) + " n " + std::to_string(n) + (in_place ? " in place" : ""),
              [&](sx_dru_context_t* c, uint32_t seed) {
                Differential d(c, seed);
                int a = 0, out = 0;
                if (op == SX_DRU_OP_I32_TO_F32 || op == SX_DRU_OP_I32_TO_I16) {
                  a = d.i32(n);
                } else if (op == SX_DRU_OP_GELU_I16) {
                  // The same odd step as in the LSTM cases, so no value repeats below n = 65536.
                  // The longest length used here gives 40007 different inputs.
                  std::vector<int16_t> all(n);  // every value when n covers them
                  for (int32_t j = 0; j < n; ++j) all[j] = (int16_t)(j * 40503u);
                  a = d.values(all);
                } else {
                  // The conversion to int16 gets a range of 40, so about a fifth of the ordinary
                  // draws already lie beyond plus or minus 32. The activations get 24.
                  a = d.values(special_floats(d.rng(), n, op == SX_DRU_OP_F32_TO_I16 ? 40.0f : 24.0f));
                }
                const bool f32_out = op == SX_DRU_OP_I32_TO_F32 || op == SX_DRU_OP_GELU_F32 ||
                                     op == SX_DRU_OP_SIGMOID_F32 || op == SX_DRU_OP_TANH_F32;
                // I32_TO_I16 and F32_TO_I16 turn 4-byte values into 2-byte ones and have no
                // in-place case. The return ends this one call, so such a case counts as passed
                // without running anything.
                if (in_place && !(f32_out || op == SX_DRU_OP_GELU_I16)) return;
                // In place means the same buffer number, hence the same buffer and the same offset
                // on each side. The input has to be created first for this to work.
                out = in_place ? a : f32_out ? d.f32(n) : d.i16(n);
                auto record = [&](Side s) {
                  return sx_dru_unary_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .count = n,
                                               .out_offset = d.offset(out), .a_offset = d.offset(a)};
                };
                const auto cpu = record(kCpu), ref = record(kRef);
                ASSERT_EQ(d.run(op, &cpu, &ref), SX_STATUS_SUCCESS);
                d.expect_equal();
              });
        }
      }
    }
  }
};

// Multiplication by one constant. The input includes infinities, NaN and subnormal values, so the
// kernel has to treat them as the reference does.
template <>
struct Tester<sx_dru_scalar_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_MUL_SCALAR_F32) return no_case_table(op, "scalar");
    for (int32_t n : kPassLengths) {
      cases.for_each_context("MUL_SCALAR_F32 n " + std::to_string(n), [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const int out = d.f32(n), a = d.values(special_floats(d.rng(), n, 4.0f));
        auto record = [&](Side s) {
          // The factor is 3/128, which a float holds exactly. It is not a power of two, so many
          // products need rounding, and a kernel that rounds differently is noticed.
          return sx_dru_scalar_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .scalar = 0.0078125f * 3,
                                        .count = n, .out_offset = d.offset(out), .a_offset = d.offset(a)};
        };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_MUL_SCALAR_F32, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
};

// Clearing of bytes. The single buffer starts with the same contents on both sides, so a byte that
// is left uncleared differs from the reference. 100003 bytes leave a remainder for any even split.
template <>
struct Tester<sx_dru_zero_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_ZERO) return no_case_table(op, "zero");
    for (int32_t n : {0, 3, 100000 + 3}) {
      cases.for_each_context("ZERO n " + std::to_string(n), [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const int dst = d.i8(n);
        auto record = [&](Side s) { return sx_dru_zero_params_t{.dst = d.buffer(s, dst), .length = n,
                                                                .offset = d.offset(dst)}; };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_ZERO, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
};

// Layer normalisation with an int8 gain and offset per column. All levels have to match the
// reference exactly, so a vector kernel must keep to its order of additions.
template <>
struct Tester<sx_dru_layer_norm_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_LAYER_NORM_F32) return no_case_table(op, "layer_norm");
    const struct { int32_t rows, cols; } shapes[] = {{1, 7}, {6, 16}, {13, 129}, {700, 64}, {3, 1}, {0, 8}};
    for (const auto& k : shapes) {
      cases.for_each_context("LAYER_NORM_F32 " + shape({k.rows, k.cols}), [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const size_t n = (size_t)k.rows * k.cols;
        // The input range is centred on 1 and not on 0, so a mistake in subtracting the row's mean
        // does not disappear in the noise. gamma and beta have one value per column.
        const int out = d.f32(n), in = d.f32(n, -3.0f, 5.0f), gamma = d.i8(k.cols), beta = d.i8(k.cols);
        auto record = [&](Side s) {
          // In shape 3x1 each row has one element and a variance of 0, so epsilon alone keeps the
          // divisor from being 0.
          return sx_dru_layer_norm_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                            .gamma = d.buffer(s, gamma), .beta = d.buffer(s, beta), .epsilon = 1e-5f,
                                            .rows = k.rows, .cols = k.cols, .out_offset = d.offset(out),
                                            .input_offset = d.offset(in), .gamma_offset = d.offset(gamma),
                                            .beta_offset = d.offset(beta)};
        };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_LAYER_NORM_F32, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
};

template <>
struct Tester<sx_dru_quantize_params_t> {
  static void run(KernelCases& cases, sx_dru_op_t op) {
    if (op != SX_DRU_OP_QUANTIZE_ROWS_I16) return no_case_table(op, "quantize");
    // A single long row (how the network quantises a tensor) splits into
    // tasks; rows of zeros and of NaN give zeros and scale 0. The long rows
    // with a planted maximum hold values of at most 1 and one of 7 (first,
    // middle or last element), so only one task's share holds the row's
    // maximum: a kernel that drops any one task's maximum is caught.
    const struct {
      int32_t rows, cols;
      float fill;       // 0: random values with specials; else every value
      int64_t planted;  // >= 0: small values and -7 at this element
    } shapes[] = {{1, 5, 0, -1},         {1, 70001, 0, -1},     {3, 17, 0, -1},    {40, 1000, 0, -1},
                  {1, 40000, 0.0f, -1},  {2, 9, NAN, -1},       {2, 33, -0.0f, -1}, {1, 0, 0, -1},
                  {1, 70001, 0, 70000},  {1, 70001, 0, 0},      {1, 70001, 0, 35000}};
    for (const auto& k : shapes) {
      // Goes into the case name, because three cases share the shape 1x70001 and a failure could
      // not be told apart without it.
      const std::string planted = k.planted < 0 ? "" : " maximum at " + std::to_string(k.planted);
      cases.for_each_context("QUANTIZE_ROWS_I16 " + shape({k.rows, k.cols}) + planted,
                             [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const size_t n = (size_t)k.rows * k.cols;
        std::vector<float> values = special_floats(d.rng(), n, 3.0f);
        for (auto& v : values) v = std::isinf(v) ? 2.5f : v;  // an infinite maximum makes every b 0
        // -0.0 compares equal to 0, so the sign bit is what tells it from the 0 that means random
        // values. NaN differs from 0 and passes the first test.
        if (k.fill != 0.0f || std::signbit(k.fill)) std::fill(values.begin(), values.end(), k.fill);
        // Replaces all the values drawn above, so no special value can compete with the planted
        // one. The three positions 0, 35000 and 70000 are the first, middle and last of 70001
        // elements.
        if (k.planted >= 0) {
          std::uniform_real_distribution<float> small(-1.0f, 1.0f);
          for (auto& v : values) v = small(d.rng());
          // Negative on purpose: its size of 7 exceeds the limit of 1 on the others, yet it is the
          // smallest number in the row. A kernel that looks for the largest value without taking
          // absolute values fails.
          values[(size_t)k.planted] = -7.0f;
        }
        // One scale per row, even for the shape with one row and no columns, where out is empty
        // and the scale is the whole result.
        const int out = d.i16(n), scales = d.f32(k.rows), in = d.values(values);
        auto record = [&](Side s) {
          return sx_dru_quantize_params_t{.out = d.buffer(s, out), .scales = d.buffer(s, scales),
                                          .input = d.buffer(s, in), .rows = k.rows, .cols = k.cols,
                                          .out_offset = d.offset(out), .scales_offset = d.offset(scales),
                                          .input_offset = d.offset(in)};
        };
        const auto cpu = record(kCpu), ref = record(kRef);
        ASSERT_EQ(d.run(SX_DRU_OP_QUANTIZE_ROWS_I16, &cpu, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
};

// The rows of kernels.inc, each with the tester of its operator's record kind.
struct KernelRow {
  // Pairs an operator with its test. All the testers have the same run() signature, so a plain
  // function pointer can hold any of them; the operator is passed along because one tester may
  // serve several.
  sx_dru_op_t op;
  void (*test)(KernelCases& cases, sx_dru_op_t op);
};

// Each line of kernels.inc becomes one row: ADD_F32 gives SX_DRU_OP_ADD_F32 with the run() of the
// elementwise tester. The macro must be defined before the include, and the specialisations must
// stand above this table, because the rows name their members. The stem is not needed here.
const KernelRow kKernelRows[] = {
#define SX_DRU_CPU_KERNEL(NAME, stem) {SX_DRU_OP_##NAME, Tester<sx_dru_op_record_t<SX_DRU_OP_##NAME>>::run},
#include "dru/cpu/kernels.inc"
#undef SX_DRU_CPU_KERNEL
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of KernelRow. Without
// it a failure would print the row as raw bytes.
void PrintTo(const KernelRow& row, std::ostream* os) { *os << sx_dru_op_names[row.op]; }

class CpuKernelRows : public ::testing::TestWithParam<std::tuple<KernelRow, IsaLevel>> {};

TEST_P(CpuKernelRows, MatchReference) {
  const KernelRow row = std::get<0>(GetParam());
  const IsaLevel level = std::get<1>(GetParam());
  // A context can narrow the processor's features but never add any. Without the skip, a level the
  // processor lacks would quietly run the kernels of a lower one and be reported as passed.
  if (!dru_test::isa_supported(level)) GTEST_SKIP() << "this processor cannot run " << dru_test::isa_name(level);
  // A new object for each test, so the seeds start from the same number again. A single failing
  // test can be run alone and still sees the same data.
  KernelCases cases(level);
  row.test(cases, row.op);
}

INSTANTIATE_TEST_SUITE_P(Kernels, CpuKernelRows,
                         ::testing::Combine(::testing::ValuesIn(kKernelRows),
                                            ::testing::Values(IsaLevel::kGeneric, IsaLevel::kSse41, IsaLevel::kAvx2,
                                                              IsaLevel::kAvx512)),
                         [](const ::testing::TestParamInfo<std::tuple<KernelRow, IsaLevel>>& info) {
                           // The names are made of operator and level. GoogleTest refuses
                           // duplicates, so an operator may appear just once in kernels.inc.
                           return std::string(sx_dru_op_names[std::get<0>(info.param).op]) + "_" +
                                  dru_test::isa_name(std::get<1>(info.param));
                         });

// Fused operator sequences against their steps' references, at every
// level (where no fused kernel runs, the steps run one by one).
class CpuFusedSequences : public ::testing::TestWithParam<IsaLevel> {};

// The reference side runs the three steps one after another through the reference table, while the
// CPU side passes them as one list, so that the library can choose a fused kernel. Both sides
// start from equal buffers, and the final int16 values must agree.
TEST_P(CpuFusedSequences, ConvBiasToI16MatchesTheSteps) {
  if (!dru_test::isa_supported(GetParam()))
    GTEST_SKIP() << "this processor cannot run " << dru_test::isa_name(GetParam());
  // Register tiles and their remainders at every level, partial last
  // blocks, an odd receptive field (no vector kernel), no rows; `count`
  // below the whole is a conversion of part of the sums (not the fused
  // sequence: the steps run and every buffer compares).
  const struct {
    int32_t rows, out_channels, in_channels, taps;
    bool whole;
  } shapes[] = {{29, 40, 16, 3, true}, {13, 20, 8, 2, true},  {25, 64, 12, 3, true}, {7, 8, 16, 1, true},
                {1, 4, 32, 1, true},   {5, 9, 7, 1, true},    {0, 4, 16, 1, true},   {14, 33, 10, 3, false}};
  KernelCases cases(GetParam());
  for (const auto& k : shapes) {
    cases.for_each_context(
        "CONV1D_I8 > ADD_BIAS_I32 > I32_TO_I16 " + shape({k.rows, k.out_channels, k.in_channels, k.taps}),
        [&](sx_dru_context_t* c, uint32_t seed) {
          Differential d(c, seed);
          const int64_t values = (int64_t)k.rows * k.out_channels;
          // Holds the convolution's result, is changed in place by the bias step and is then read
          // by the conversion, which writes to a buffer of its own.
          const int sums = d.i32((size_t)values);
          const int w = d.i8((size_t)k.out_channels * k.taps * k.in_channels);
          const int in = d.i16((size_t)(k.rows + k.taps - 1) * k.in_channels);
          const int bias = d.i8((size_t)k.out_channels);
          const int out = d.i16((size_t)values);
          // Indexed by Side. The step lists store the addresses of these records, so the arrays
          // have to live until the sequence has run.
          sx_dru_conv_params_t conv[2];
          sx_dru_broadcast_params_t add[2];
          sx_dru_unary_params_t convert[2];
          for (Side s : {kCpu, kRef}) {
            conv[s] = sx_dru_conv_params_t{.out = d.buffer(s, sums), .weights = d.buffer(s, w),
                                           .input = d.buffer(s, in), .rows = k.rows, .out_channels = k.out_channels,
                                           .in_channels = k.in_channels, .taps = k.taps, .out_offset = d.offset(sums),
                                           .weights_offset = d.offset(w), .input_offset = d.offset(in)};
            add[s] = sx_dru_broadcast_params_t{.out = d.buffer(s, sums), .a = d.buffer(s, sums),
                                               .b = d.buffer(s, bias), .rows = k.rows, .cols = k.out_channels,
                                               .out_offset = d.offset(sums), .a_offset = d.offset(sums),
                                               .b_offset = d.offset(bias)};
            convert[s] = sx_dru_unary_params_t{};
            convert[s].out = d.buffer(s, out);
            convert[s].a = d.buffer(s, sums);
            // The partial shape has 14 * 33 = 462 sums and converts 461 of them. The last output
            // value must then keep its old contents on both sides.
            convert[s].count = (int32_t)(k.whole ? values : values - 1);
            convert[s].out_offset = d.offset(out);
            convert[s].a_offset = d.offset(sums);
          }
          // The order matters: each reference call reads the sums that the one before it left.
          ASSERT_EQ(sx_dru_op_reference_table[SX_DRU_OP_CONV1D_I8](c, &conv[kRef]), SX_STATUS_SUCCESS);
          ASSERT_EQ(sx_dru_op_reference_table[SX_DRU_OP_ADD_BIAS_I32](c, &add[kRef]), SX_STATUS_SUCCESS);
          ASSERT_EQ(sx_dru_op_reference_table[SX_DRU_OP_I32_TO_I16](c, &convert[kRef]), SX_STATUS_SUCCESS);
          const sx_dru_step_t steps[] = {{SX_DRU_OP_CONV1D_I8, &conv[kCpu]},
                                         {SX_DRU_OP_ADD_BIAS_I32, &add[kCpu]},
                                         {SX_DRU_OP_I32_TO_I16, &convert[kCpu]}};
          ASSERT_EQ(sx_dru_run_sequence(c, steps, 3), SX_STATUS_SUCCESS);
          // The sums carry values between the steps only: a fused kernel
          // leaves them undefined.
          if (k.whole) {
            // Leaves out the sums alone, so the output, the weights, the input and the bias are
            // still compared.
            d.expect_equal({sums});
          } else {
            d.expect_equal();
          }
        });
  }
}

// The float steps after a convolution: a convolution layer's output (to
// f32, the input's scale as a one-column row, the bias row) and a residual
// block's (to f32, a fixed rescale, bias, gain, added into the stream).
// `whole` false makes one step cover less than all the sums, so no fused
// kernel runs and every buffer compares.
TEST_P(CpuFusedSequences, ConvToF32MatchesTheSteps) {
  if (!dru_test::isa_supported(GetParam()))
    GTEST_SKIP() << "this processor cannot run " << dru_test::isa_name(GetParam());
  const struct {
    int32_t rows, out_channels, in_channels, taps;
    bool whole;
  } shapes[] = {{29, 40, 16, 3, true}, {13, 20, 8, 2, true},  {25, 64, 12, 3, true},
                {7, 8, 16, 1, true},   {5, 9, 7, 1, true},    {14, 33, 10, 3, false}};
  KernelCases cases(GetParam());
  // Both layouts go through the same shapes. All records are filled in each time; the step lists
  // below pick the ones that a layout needs.
  for (const bool residual : {false, true}) {
    for (const auto& k : shapes) {
      const std::string name = std::string(residual ? "residual output " : "layer output ") +
                               shape({k.rows, k.out_channels, k.in_channels, k.taps}) + (k.whole ? "" : " partial");
      cases.for_each_context(name, [&](sx_dru_context_t* c, uint32_t seed) {
        Differential d(c, seed);
        const int64_t values = (int64_t)k.rows * k.out_channels;
        // In the layer output the conversion stops one value short, in the residual output the
        // last addition does. In the first case the last sum keeps its int32 bits, which the later
        // steps read as a float, alike on both sides.
        const int32_t part = (int32_t)(k.whole ? values : values - 1);
        // Created as int32, but the conversion writes floats over it. That works because both
        // types take 4 bytes, and it is why every later step can use the same buffer.
        const int sums = d.i32((size_t)values);
        const int w = d.i8((size_t)k.out_channels * k.taps * k.in_channels);
        const int in = d.i16((size_t)(k.rows + k.taps - 1) * k.in_channels);
        // A single factor for the whole output. The record treats the sums as rows of one column,
        // so shape 7x8 becomes 56 rows and each is multiplied by this one value.
        const int scale = d.f32(1, 1e-4f, 1e-3f);
        const int bias = d.f32((size_t)k.out_channels);
        const int gain = d.f32((size_t)k.out_channels);
        // The stream that the residual block adds into. It is both an operand and the result of
        // the last step, so its starting contents matter.
        const int h = d.f32((size_t)values, -1000.0f, 1000.0f);
        sx_dru_conv_params_t conv[2];
        sx_dru_unary_params_t convert[2];
        sx_dru_scalar_params_t rescale[2];
        sx_dru_broadcast_params_t by_scale[2], add_bias[2], by_gain[2];
        sx_dru_elementwise_params_t into[2];
        // Builds a record that reads and writes the sums, with b as the row to apply. It serves
        // the scale, the bias and the gain, which differ just in the buffer and in how the values
        // are divided into rows.
        auto in_place = [&](Side s, int b, int32_t rows, int32_t cols) {
          return sx_dru_broadcast_params_t{.out = d.buffer(s, sums), .a = d.buffer(s, sums), .b = d.buffer(s, b),
                                           .rows = rows, .cols = cols, .out_offset = d.offset(sums),
                                           .a_offset = d.offset(sums), .b_offset = d.offset(b)};
        };
        for (Side s : {kCpu, kRef}) {
          conv[s] = sx_dru_conv_params_t{.out = d.buffer(s, sums), .weights = d.buffer(s, w),
                                         .input = d.buffer(s, in), .rows = k.rows, .out_channels = k.out_channels,
                                         .in_channels = k.in_channels, .taps = k.taps, .out_offset = d.offset(sums),
                                         .weights_offset = d.offset(w), .input_offset = d.offset(in)};
          convert[s] = sx_dru_unary_params_t{.out = d.buffer(s, sums), .a = d.buffer(s, sums),
                                             .count = residual ? (int32_t)values : part, .out_offset = d.offset(sums),
                                             .a_offset = d.offset(sums)};
          rescale[s] = sx_dru_scalar_params_t{.out = d.buffer(s, sums), .a = d.buffer(s, sums),
                                              .scalar = 1.0f / 128.0f, .count = (int32_t)values,
                                              .out_offset = d.offset(sums), .a_offset = d.offset(sums)};
          by_scale[s] = in_place(s, scale, (int32_t)values, 1);
          add_bias[s] = in_place(s, bias, k.rows, k.out_channels);
          by_gain[s] = in_place(s, gain, k.rows, k.out_channels);
          into[s] = sx_dru_elementwise_params_t{.out = d.buffer(s, h), .a = d.buffer(s, h), .b = d.buffer(s, sums),
                                                .count = part, .out_offset = d.offset(h), .a_offset = d.offset(h),
                                                .b_offset = d.offset(sums)};
        }
        // The lists hold pointers into the record arrays above and copy nothing, so a record
        // changed after this point would change the step too.
        std::vector<sx_dru_step_t> steps[2];
        for (Side s : {kCpu, kRef}) {
          if (residual) {
            steps[s] = {{SX_DRU_OP_CONV1D_I8, &conv[s]},      {SX_DRU_OP_I32_TO_F32, &convert[s]},
                        {SX_DRU_OP_MUL_SCALAR_F32, &rescale[s]}, {SX_DRU_OP_ADD_ROW_F32, &add_bias[s]},
                        {SX_DRU_OP_MUL_ROW_F32, &by_gain[s]},  {SX_DRU_OP_ADD_F32, &into[s]}};
          } else {
            steps[s] = {{SX_DRU_OP_CONV1D_I8, &conv[s]},
                        {SX_DRU_OP_I32_TO_F32, &convert[s]},
                        {SX_DRU_OP_MUL_ROW_F32, &by_scale[s]},
                        {SX_DRU_OP_ADD_ROW_F32, &add_bias[s]}};
          }
        }
        // Stops at the first reference step that fails, since the following ones would work on
        // sums that were never written.
        for (const sx_dru_step_t& step : steps[kRef]) {
          ASSERT_EQ(sx_dru_op_reference_table[step.op](c, step.params), SX_STATUS_SUCCESS);
        }
        ASSERT_EQ(sx_dru_run_sequence(c, steps[kCpu].data(), (int32_t)steps[kCpu].size()), SX_STATUS_SUCCESS);
        // A residual block's sums only carry values to the sum into h.
        if (residual && k.whole) {
          d.expect_equal({sums});
        } else {
          // In the layer output the sums buffer is itself the result, so it has to match even when
          // a fused kernel ran.
          d.expect_equal();
        }
      });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Isa, CpuFusedSequences,
                         ::testing::Values(IsaLevel::kGeneric, IsaLevel::kSse41, IsaLevel::kAvx2, IsaLevel::kAvx512),
                         [](const ::testing::TestParamInfo<IsaLevel>& info) { return dru_test::isa_name(info.param); });

// The vector helpers that kernels share, at each vector level.
class CpuKernels : public ::testing::TestWithParam<IsaLevel> {
 protected:
  // A skip during SetUp keeps the test body from running, so the helpers are never called with
  // instructions that the processor does not have.
  void SetUp() override {
    if (!dru_test::isa_supported(GetParam()))
      GTEST_SKIP() << "this processor cannot run " << dru_test::isa_name(GetParam());
  }
};

TEST_P(CpuKernels, VectorSigmoidOverEveryInput) {
  if (GetParam() == IsaLevel::kGeneric) GTEST_SKIP() << "no vector kernel at this level";
  // With the generic level skipped above, AVX2 is the one level left besides SSE4.1. Another level
  // in the instantiation below would end up in the AVX2 function.
  auto* sigmoid = GetParam() == IsaLevel::kSse41 ? sx_dru_cpu_sigmoid_q15_sse41 : sx_dru_cpu_sigmoid_q15_avx2;
  // 65536 inputs cover every int16 value, and 5 more leave a tail that does not fill a vector, so
  // the code for the remainder is tested as well.
  std::vector<int16_t> x(65536 + 5), y(x.size());
  // j = 0 gives -32768 and j = 65535 gives 32767. The 5 extra ones wrap around and start again at
  // -32768.
  for (size_t j = 0; j < x.size(); ++j) x[j] = (int16_t)(j - 32768);
  sigmoid(x.size(), x.data() + 0, y.data());
  for (size_t j = 0; j < x.size(); ++j) ASSERT_EQ(y[j], sx_dru_sigmoid_q15(x[j])) << "input " << x[j];
}

TEST_P(CpuKernels, PolynomialExponential) {
  if (GetParam() == IsaLevel::kGeneric) GTEST_SKIP() << "no vector kernel at this level";
  auto* exp_poly = GetParam() == IsaLevel::kSse41 ? sx_dru_cpu_exp_poly_sse41 : sx_dru_cpu_exp_poly_avx2;
  // The helper works on arrays, so the value is put into all eight places and the first result is
  // read back.
  auto one = [&](float v) {
    float x[8], y[8];
    std::fill(x, x + 8, v);
    exp_poly(x, y);
    return y[0];
  };
  EXPECT_EQ(one(0.0f), 1.0f);
  // The true value is about 2.5e-46, less than half of the smallest subnormal float, so 0 is the
  // correctly rounded result. The next line checks that a far larger exponent does not wrap around
  // into a finite value.
  EXPECT_EQ(one(-105.0f), 0.0f);
  EXPECT_EQ(one(-1000000.0f), 0.0f);
  // Through the split scale (|n| = 127): a subnormal result.
  EXPECT_NEAR(one(-88.0f), 6.0546e-39f, 1e-42f);
  // Within a few units in the last place of expf over the whole range,
  // including the split-scale ends.
  auto ulps = [](float a, float b) {
    // For floats of the same sign, the bit patterns read as integers have the same order as the
    // values, so their difference counts the steps between them: 1.0 and the next larger float
    // differ by 1. Exponentials are never negative, so the signs always agree here.
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    return std::abs(ia - ib);
  };
  // About 4700 points. At -87 the result is still a normal float, and just below 88.5 it is still
  // finite, so the distance in steps has a meaning over the whole range.
  for (float v = -87.0f; v < 88.5f; v += 0.0371f) ASSERT_LE(ulps(one(v), expf(v)), 3) << "x = " << v;
}

INSTANTIATE_TEST_SUITE_P(Isa, CpuKernels, ::testing::Values(IsaLevel::kGeneric, IsaLevel::kSse41, IsaLevel::kAvx2),
                         [](const ::testing::TestParamInfo<IsaLevel>& info) { return dru_test::isa_name(info.param); });

}  // namespace
