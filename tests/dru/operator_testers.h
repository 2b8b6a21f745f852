// The GPU back ends' testers of the operators whose threads work together
// (attention, the convolutions, the linear layers, the row operators, the
// recurrent cell), with their case tables: one tester per parameter record
// kind, shared by every device's operator tests. A tester builds the
// case's views in a differential run (differential.h), runs the operator
// through the dispatch and as the reference, and compares the two sides;
// the device's test adds what it checks of its own launches.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "dru/differential.h"
#include "dru/dru.h"

namespace dru_test {

inline std::string shape(std::initializer_list<int64_t> sizes) {
  std::string s;
  for (int64_t v : sizes) s += (s.empty() ? "" : "x") + std::to_string(v);
  return s;
}

// Floats with the conversions' specials: saturation ends, infinities, NaN.
inline std::vector<float> special_floats(std::mt19937& rng, size_t n, float scale) {
  const float specials[] = {0.0f,     -0.0f,    32.0f,    -32.0f, 31.999f, -32.001f, 1e30f,     -1e30f,
                            INFINITY, -INFINITY, NAN,     19.25f, -19.25f, 32767.0f, -32768.0f, 1e-30f};
  std::uniform_real_distribution<float> d(-scale, scale);
  std::uniform_int_distribution<int> pick(0, 9);
  std::vector<float> v(n);
  for (auto& x : v) x = pick(rng) == 0 ? specials[rng() % (sizeof(specials) / sizeof(specials[0]))] : d(rng);
  return v;
}

// ---- Recurrent cell (elementwise record) --------------------------------------

// Unit counts: empty, one, below and around a block or SIMD group, several.
constexpr int32_t kRecurrentCounts[] = {0, 1, 7, 8, 65, 255, 256, 257, 1000};

inline void test_recurrent_cell(Differential& d, int32_t n) {
  std::vector<int16_t> gates(3 * (size_t)n);
  for (size_t j = 0; j < gates.size(); ++j) gates[j] = (int16_t)(j * 40503u);  // spread over every value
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
}

// ---- Rows: softmax, reversal, row sums -------------------------------------------

struct RowsCase {
  int32_t rows, cols;
};

// Softmax: 16 and 1025 columns stride over the row on CUDA, 32, 33 (a
// partial warp) and 1024 have a thread per column; 2000 columns need more
// than any threadgroup holds. Rows hold the int16 extremes.
const RowsCase kRowsCases[] = {{3, 16}, {2, 32}, {3, 33}, {2, 1024}, {2, 1025}, {2, 2000},
                               {1, 1},  {5, 300}, {0, 8}, {3, 0}};

inline void test_rows(Differential& d, sx_dru_op_t op, const RowsCase& k) {
  const size_t n = (size_t)k.rows * k.cols;
  int out = 0, a = 0;
  if (op == SX_DRU_OP_SOFTMAX_I16) {
    out = d.i32(n);
    a = d.i16(n);  // a share of -32768 and 32767
  } else {
    out = d.f32(op == SX_DRU_OP_ROW_SUM_F32 ? k.rows : n);
    a = d.f32(n, -1000.0f, 1000.0f);
  }
  auto record = [&](Side s) {
    return sx_dru_rows_params_t{.out = d.buffer(s, out), .a = d.buffer(s, a), .rows = k.rows, .cols = k.cols,
                                .out_offset = d.offset(out), .a_offset = d.offset(a)};
  };
  const auto device = record(kDevice), ref = record(kRef);
  ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
  d.expect_equal();
}

// ---- Attention ---------------------------------------------------------------

struct AttentionCase {
  int32_t length, heads, channels, window, mask_limit;
};

// One position; causal and look-ahead masks; channels that are not a
// multiple of the heads; heads wider than 32 channels; no position; heads
// wider than the channels (d = 0: nothing to do).
const AttentionCase kAttentionCases[] = {
    {1, 1, 4, 1, -1}, {9, 2, 16, 2, 0},  {17, 2, 32, 4, 2}, {12, 3, 15, 1, -1}, {24, 2, 24, 4, -1},
    {33, 1, 8, 0, 5}, {20, 2, 18, 3, 1}, {0, 2, 16, 1, -1}, {6, 4, 14, 0, 2},   {5, 2, 1, 1, -1},
    {7, 1, 80, 2, -1},
};

inline void test_attention(Differential& d, const AttentionCase& k) {
  const int32_t D = k.channels / k.heads;
  const size_t lc = (size_t)k.length * k.channels, rel = (size_t)(2 * k.window + 1) * D;
  const int out = d.f32(lc), q = d.f32(lc), key = d.f32(lc), value = d.f32(lc);
  const int rk = d.f32(rel), rv = d.f32(rel);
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
  d.expect_equal({out, scores});  // scores are scratch
}

// ---- Convolutions ------------------------------------------------------------------

struct DepthwiseConvCase {
  int32_t rows, channels, taps;
};

// Every unrolled tap count and two others; rows that are not a multiple of
// a tile's height; no rows.
const DepthwiseConvCase kDepthwiseConvCases[] = {{5, 20, 1}, {6, 40, 3}, {7, 33, 5},  {4, 16, 7},
                                                 {3, 70, 9}, {5, 24, 4}, {3, 8, 2},   {0, 16, 3},
                                                 {37, 9, 3}};

inline void test_depthwise_conv(Differential& d, const DepthwiseConvCase& k) {
  const int out = d.i32((size_t)k.rows * k.channels);  // random: the operator adds to it
  const int w = d.i8((size_t)k.taps * k.channels);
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
}

struct ConvCase {
  int32_t rows, out_channels, in_channels, taps, offset;  // offset of the input and weights, -1: harness
};

// in_channels % 4 == 0 with aligned operands (CUDA's tiles) and not; rows
// and output channels that are not multiples of 16; more than 16 vectors
// per output so a tile loop turns.
const ConvCase kConvCases[] = {{5, 8, 16, 1, 16}, {19, 20, 24, 3, 8}, {7, 8, 16, 3, -1}, {9, 4, 5, 1, -1},
                               {4, 5, 7, 3, -1},  {33, 17, 12, 2, 0}, {1, 4, 32, 1, 8},  {0, 4, 16, 1, 0}};

inline void test_conv(Differential& d, const ConvCase& k) {
  const int out = d.i32((size_t)k.rows * k.out_channels);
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
}

struct ConvTransposeCase {
  int32_t kernel, stride, frames, channels;
};

// Kernels that are multiples of the stride (8/4 over 5 frames, stride 1,
// one frame); the others are declined and run as the reference (10/4,
// 5/2); no frames; no kernel.
const ConvTransposeCase kConvTransposeCases[] = {{8, 4, 5, 20},  {4, 2, 6, 40}, {3, 1, 7, 8},  {16, 8, 3, 17},
                                                 {12, 6, 1, 16}, {10, 4, 3, 16}, {5, 2, 4, 16}, {4, 4, 0, 16},
                                                 {0, 2, 3, 8},   {6, 2, 40, 5}};

// True when a device that declines kernels that are not a multiple of the
// stride runs the case itself, and it has work.
inline bool conv_transpose_runs(const ConvTransposeCase& k) {
  return k.kernel % k.stride == 0 && k.frames > 0 && k.kernel > 0;
}

inline void test_conv_transpose(Differential& d, const ConvTransposeCase& k) {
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
}

// ---- Linear layers ---------------------------------------------------------------

struct LinearCase {
  int32_t rows, out_features, in_features, offset;  // input offset, -1: the harness's own
};

// CUDA's vector and scalar kernels (1024 output features and more, input
// features a multiple of 4, aligned input) and everything else; features
// that are not a multiple of a tile's height; no rows.
const LinearCase kLinearCases[] = {{1, 512, 64, 8}, {2, 1030, 64, 0}, {1, 1024, 36, 16}, {3, 17, 20, -1},
                                   {1, 1, 20, 8},   {4, 16, 13, 0},   {2, 40, 100, 0},   {0, 4, 16, 0},
                                   {1, 1100, 8, 2}};

inline void test_linear(Differential& d, sx_dru_op_t op, const LinearCase& k) {
  const int out = d.i16((size_t)k.rows * k.out_features);  // read by LINEAR_ADD_I16
  const int in = d.at(k.offset).i16((size_t)k.rows * k.in_features);
  const int w = d.i8((size_t)k.out_features * k.in_features, false);
  const int b = d.i8(k.out_features, false);
  auto record = [&](Side s) {
    return sx_dru_linear_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in), .weights = d.buffer(s, w),
                                  .bias = d.buffer(s, b), .rows = k.rows, .out_features = k.out_features,
                                  .in_features = k.in_features, .out_offset = d.offset(out),
                                  .input_offset = d.offset(in)};
  };
  const auto device = record(kDevice), ref = record(kRef);
  ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
  d.expect_equal();
}

// ---- Row normalisations: layer norm and quantisation -------------------------------

struct RowNormCase {
  int32_t rows, cols;
};

const RowNormCase kRowNormCases[] = {{1, 7}, {6, 16}, {13, 129}, {5, 64}, {3, 1}, {0, 8}, {2, 0}, {7, 100}};

inline void test_layer_norm(Differential& d, const RowNormCase& k) {
  const size_t n = (size_t)k.rows * k.cols;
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
}

// Quantisation, the second row (when there is one) filled with `fill`:
// 1.0 leaves the random values, 0.0, NaN and -0.0 make a row without a
// non-zero magnitude.
constexpr float kQuantizeFills[] = {1.0f, 0.0f, NAN, -0.0f};

inline void test_quantize(Differential& d, const RowNormCase& k, float fill) {
  const size_t n = (size_t)k.rows * k.cols;
  std::vector<float> values = special_floats(d.rng(), n, 3.0f);
  for (auto& v : values) v = std::isinf(v) ? 2.5f : v;
  if (fill != 1.0f && k.rows > 1) std::fill(values.begin() + k.cols, values.begin() + 2 * k.cols, fill);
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
}

}  // namespace dru_test
