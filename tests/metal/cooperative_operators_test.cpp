// The Metal operators whose threads work together (attention, the
// convolutions, the linear layers, the row operators, the recurrent cell)
// against the reference, through the record-kind testers and case tables
// that the CUDA operators' tests share (dru/operator_testers.h), at every
// SIMD width and thread limit of the fixture; and the dispatch shapes they
// encode.
#include "dru/operator_testers.h"
#include "operators_fixture.h"

namespace {

using dru_test::Differential;
using dru_test::shape;
using metal_test::MetalOperators;

class MetalCooperativeOperators : public MetalOperators {
 protected:
  uint32_t w() const { return GetParam().w; }
  uint32_t m() const { return GetParam().m; }
  // The threadgroup height of the convolutions and linear layers.
  uint64_t tile_height() const { return std::max(1u, std::min(16u, m() / w())); }

  // One dispatch of `function` in threadgroups of `size`, `groups` of them.
  void expect_one_dispatch(const char* function, std::vector<uint64_t> size, std::vector<uint64_t> groups) {
    const std::vector<sx_standin::DispatchShape> recent = shapes();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].function, function);
    EXPECT_EQ(std::vector<uint64_t>(recent[0].size, recent[0].size + 3), size);
    EXPECT_EQ(std::vector<uint64_t>(recent[0].groups, recent[0].groups + 3), groups);
  }
};

TEST_P(MetalCooperativeOperators, RecurrentCell) {
  for (int32_t n : dru_test::kRecurrentCounts) {
    run_case("LSTM_I16 n " + std::to_string(n), [&](Differential& d) {
      dru_test::test_recurrent_cell(d, n);
      EXPECT_EQ(dispatches(), n > 0 ? 1 : 0);
    });
  }
}

// Softmax has one threadgroup per row, of min(cols, m) threads: 2000
// columns at m = 1024 take threadgroups of 1024. Row sums have one SIMD
// group per row.
TEST_P(MetalCooperativeOperators, Rows) {
  for (const auto& k : dru_test::kRowsCases) {
    for (sx_dru_op_t op : {SX_DRU_OP_SOFTMAX_I16, SX_DRU_OP_REVERSE_ROWS, SX_DRU_OP_ROW_SUM_F32}) {
      run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols}), [&](Differential& d) {
        dru_test::test_rows(d, op, k);
        const std::vector<sx_standin::DispatchShape> recent = shapes();
        if (op == SX_DRU_OP_REVERSE_ROWS || recent.empty()) return;
        ASSERT_EQ(recent.size(), 1u);
        if (op == SX_DRU_OP_SOFTMAX_I16) {
          EXPECT_EQ(recent[0].size[0], std::min<uint64_t>((uint64_t)k.cols, m()));
          EXPECT_EQ(recent[0].groups[0], (uint64_t)k.rows);
        } else {
          EXPECT_EQ(recent[0].size[0], w());  // the grid's w * rows threads in SIMD-group rows
          EXPECT_EQ(recent[0].groups[0], (uint64_t)k.rows);
        }
      });
    }
  }
}

TEST_P(MetalCooperativeOperators, Attention) {
  for (const auto& k : dru_test::kAttentionCases) {
    run_case("ATTENTION_F32 " + shape({k.length, k.heads, k.channels, k.window, k.mask_limit}), [&](Differential& d) {
      dru_test::test_attention(d, k);
      const std::vector<sx_standin::DispatchShape> recent = shapes();
      const int64_t L = k.length, H = k.heads, D = k.channels / k.heads;
      if (L == 0 || D == 0) {
        EXPECT_TRUE(recent.empty());
        return;
      }
      // Three kernels, threadgroups of one SIMD group, one-dimensional counts.
      ASSERT_EQ(recent.size(), 3u);
      const char* functions[3] = {"taabe26", "taabe157", "taabe203"};
      const uint64_t counts[3] = {(uint64_t)(L * L), (uint64_t)(L * H), (uint64_t)(L * H * D)};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recent[i].function, functions[i]);
        EXPECT_EQ(std::vector<uint64_t>(recent[i].size, recent[i].size + 3), (std::vector<uint64_t>{w(), 1, 1}));
        EXPECT_EQ(std::vector<uint64_t>(recent[i].groups, recent[i].groups + 3),
                  (std::vector<uint64_t>{counts[i], 1, 1}));
      }
    });
  }
}

TEST_P(MetalCooperativeOperators, DepthwiseConv) {
  for (const auto& k : dru_test::kDepthwiseConvCases) {
    run_case("DEPTHWISE_CONV1D_I8 " + shape({k.rows, k.channels, k.taps}), [&](Differential& d) {
      dru_test::test_depthwise_conv(d, k);
      if (k.rows == 0) {
        EXPECT_EQ(dispatches(), 0);
        return;
      }
      const uint64_t h = tile_height();
      expect_one_dispatch("taabe237", {w(), h, 1}, {(k.rows + h - 1) / h, 1, 1});
    });
  }
}

TEST_P(MetalCooperativeOperators, Conv) {
  for (const auto& k : dru_test::kConvCases) {
    run_case("CONV1D_I8 " + shape({k.rows, k.out_channels, k.in_channels, k.taps, k.offset}), [&](Differential& d) {
      dru_test::test_conv(d, k);
      if (k.rows == 0) {
        EXPECT_EQ(dispatches(), 0);
        return;
      }
      const uint64_t h = tile_height();
      expect_one_dispatch("taabe229", {w(), h, 1}, {(k.rows + h - 1) / h, (uint64_t)k.out_channels, 1});
    });
  }
}

// Kernel 8, stride 4 over 5 frames: one threadgroup of (w, 16, 1) where
// m >= 16 w; a kernel that is not a multiple of the stride encodes nothing
// and the reference's result is in the buffer (the tester compares it).
TEST_P(MetalCooperativeOperators, ConvTranspose) {
  for (const auto& k : dru_test::kConvTransposeCases) {
    run_case("DEPTHWISE_CONV_TRANSPOSE1D_I8 " + shape({k.kernel, k.stride, k.frames, k.channels}), [&](Differential& d) {
      dru_test::test_conv_transpose(d, k);
      if (!dru_test::conv_transpose_runs(k)) {
        EXPECT_EQ(dispatches(), 0);
        return;
      }
      const uint64_t h = tile_height();
      expect_one_dispatch("taabe158", {w(), h, 1}, {(k.frames + k.kernel + h - 1) / h, 1, 1});
      if (k.kernel == 8 && k.stride == 4 && k.frames == 5 && m() >= 16 * w()) {  // one threadgroup of (w, 16, 1)
        EXPECT_EQ(h, 16u);
        EXPECT_EQ((k.frames + k.kernel + h - 1) / h, 1u);
      }
    });
  }
}

TEST_P(MetalCooperativeOperators, Linear) {
  for (const auto& k : dru_test::kLinearCases) {
    for (sx_dru_op_t op : {SX_DRU_OP_LINEAR_I16, SX_DRU_OP_LINEAR_ADD_I16}) {
      run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.out_features, k.in_features, k.offset}),
               [&](Differential& d) {
                 dru_test::test_linear(d, op, k);
                 if (k.rows == 0) {
        EXPECT_EQ(dispatches(), 0);
        return;
      }
                 const uint64_t h = tile_height();
                 expect_one_dispatch(op == SX_DRU_OP_LINEAR_I16 ? "taabe252" : "taabe106", {w(), h, 1},
                                     {(k.out_features + h - 1) / h, (uint64_t)k.rows, 1});
               });
    }
  }
}

TEST_P(MetalCooperativeOperators, RowNormalisations) {
  for (const auto& k : dru_test::kRowNormCases) {
    run_case("LAYER_NORM_F32 " + shape({k.rows, k.cols}), [&](Differential& d) {
      dru_test::test_layer_norm(d, k);
      EXPECT_EQ(dispatches(), k.rows > 0 && k.cols > 0 ? 1 : 0);
    });
    for (float fill : dru_test::kQuantizeFills) {
      run_case("QUANTIZE_ROWS_I16 " + shape({k.rows, k.cols}) + " fill " + std::to_string(fill),
               [&](Differential& d) {
                 dru_test::test_quantize(d, k, fill);
                 EXPECT_EQ(dispatches(), k.rows > 0 ? 1 : 0);
               });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, MetalCooperativeOperators, ::testing::ValuesIn(metal_test::kLimits),
                         metal_test::limits_name);

}  // namespace
