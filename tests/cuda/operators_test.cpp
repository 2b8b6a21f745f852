// The CUDA operators against the reference operators: one tester per
// parameter record kind runs a table of shapes through the dispatch on a
// "gpu" context (the stand-in device, kernels on the GPU-thread emulator)
// and the reference on the same context, with the differential harness of
// the operator tests (exact, except attention and layer norm within the
// shared tolerance). The shapes reach every kernel and every choice of
// kernel; the launch log shows which ran.
#include <cmath>
#include <set>

#include "cuda_test_support.h"
#include "dru/differential.h"
#include "dru/operator_testers.h"
#include "dru/dru.h"

namespace cuda_test {
namespace {

using dru_test::Differential;
using dru_test::kDevice;
using dru_test::kRef;
using dru_test::Side;
using dru_test::shape;
using dru_test::special_floats;

// Element counts of the one-dimensional operators: empty, one, below and at
// a word pair, around one block of 256, and several blocks.
constexpr int32_t kCounts[] = {0, 1, 7, 8, 255, 256, 257, 1000};

class CudaOperators : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context_), SX_STATUS_SUCCESS);
    kernels();  // the device's own compatibility launch
  }
  void TearDown() override {
    sx_dru_context_release(context_);
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
    StandinTest::TearDown();
  }

  // Calls body(differential) with a fresh seed; failures name the case,
  // the seed and the emulator's seed.
  template <typename F>
  void run_case(const std::string& what, F body) {
    const uint32_t seed = next_seed_++;
    SCOPED_TRACE(what + ", seed " + std::to_string(seed) + ", emulator seed " +
                 std::to_string(sx_gpu_emulator::seed()));
    Differential d(context_, seed);
    body(d);
  }

  // The kernels launched since the last call, by name.
  std::vector<std::string> kernels() {
    std::vector<std::string> names;
    const auto all = sx_cuda_standin::launches();
    for (size_t i = seen_; i < all.size(); ++i) names.push_back(all[i].kernel);
    seen_ = all.size();
    return names;
  }

  sx_dru_context_t* context_ = nullptr;

 private:
  uint32_t next_seed_ = 20261214;
  size_t seen_ = 0;
};

// Every kernel a list of cases launched, to check that the tables reach
// each of them.
class KernelSet {
 public:
  void add(const std::vector<std::string>& names) { seen_.insert(names.begin(), names.end()); }
  void expect(std::initializer_list<const char*> names) const {
    for (const char* name : names) EXPECT_EQ(seen_.count(name), 1u) << name << " never ran";
  }

 private:
  std::set<std::string> seen_;
};

TEST_F(CudaOperators, Elementwise) {
  KernelSet seen;
  for (int32_t n : kCounts) {
    for (sx_dru_op_t op : {SX_DRU_OP_ADD_F32, SX_DRU_OP_MUL_F32, SX_DRU_OP_SUB_F32, SX_DRU_OP_ADD_I16}) {
      // ADD_I16 also at 4-byte aligned offsets, where an even count goes as
      // word pairs; the harness's own offsets are odd element counts.
      for (int32_t offset : op == SX_DRU_OP_ADD_I16 ? std::vector<int32_t>{-1, 4} : std::vector<int32_t>{-1}) {
        run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n) + " offset " + std::to_string(offset),
                 [&](Differential& d) {
                   const bool i16 = op == SX_DRU_OP_ADD_I16;
                   int views[3];
                   for (int& v : views) v = (i16 ? d.at(offset).i16(n) : d.f32(n));
                   auto record = [&](Side s) {
                     return sx_dru_elementwise_params_t{d.buffer(s, views[0]), d.buffer(s, views[1]),
                                                        d.buffer(s, views[2]), n,
                                                        d.offset(views[0]),    d.offset(views[1]),
                                                        d.offset(views[2])};
                   };
                   const auto device = record(kDevice), ref = record(kRef);
                   ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
                   d.expect_equal();
                   seen.add(kernels());
                 });
      }
    }
  }
  seen.expect({"taabe236", "taabe147", "taabe99", "taabe5", "taabe37"});
}

TEST_F(CudaOperators, RecurrentCell) {
  for (int32_t n : dru_test::kRecurrentCounts) {
    run_case("LSTM_I16 n " + std::to_string(n), [&](Differential& d) { dru_test::test_recurrent_cell(d, n); });
  }
}

TEST_F(CudaOperators, UnaryAndScalar) {
  const sx_dru_op_t unary[] = {SX_DRU_OP_I32_TO_F32, SX_DRU_OP_I8_TO_F32,   SX_DRU_OP_F32_TO_I16, SX_DRU_OP_I32_TO_I16,
                               SX_DRU_OP_EXP_F32,    SX_DRU_OP_GELU_F32,    SX_DRU_OP_GELU_I16,   SX_DRU_OP_RELU_F32,
                               SX_DRU_OP_SIGMOID_F32, SX_DRU_OP_TANH_F32};
  for (int32_t n : kCounts) {
    for (sx_dru_op_t op : unary) {
      run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n), [&](Differential& d) {
        int a = 0, out = 0;
        switch (op) {
          case SX_DRU_OP_I32_TO_F32:
          case SX_DRU_OP_I32_TO_I16: a = d.i32(n); break;
          case SX_DRU_OP_I8_TO_F32: a = d.i8(n); break;
          case SX_DRU_OP_GELU_I16: a = d.i16(n); break;
          default: a = d.values(special_floats(d.rng(), n, op == SX_DRU_OP_EXP_F32 ? 90.0f : 40.0f)); break;
        }
        const bool i16_out = op == SX_DRU_OP_F32_TO_I16 || op == SX_DRU_OP_I32_TO_I16 || op == SX_DRU_OP_GELU_I16;
        out = i16_out ? d.i16(n) : d.f32(n);
        auto record = [&](Side s) {
          return sx_dru_unary_params_t{d.buffer(s, out), d.buffer(s, a), n, d.offset(out), d.offset(a)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
    for (sx_dru_op_t op : {SX_DRU_OP_ADD_SCALAR_F32, SX_DRU_OP_SCALAR_DIV_F32, SX_DRU_OP_MUL_SCALAR_F32,
                           SX_DRU_OP_SCALAR_SUB_F32}) {
      run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n), [&](Differential& d) {
        const int out = d.f32(n), a = d.values(special_floats(d.rng(), n, 4.0f));
        auto record = [&](Side s) {
          return sx_dru_scalar_params_t{d.buffer(s, out), d.buffer(s, a), -0.3125f, n, d.offset(out), d.offset(a)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
      });
    }
  }
}

TEST_F(CudaOperators, Broadcast) {
  // Concat: 12 columns (float4, at a 16-byte offset and at one that is not),
  // 10 columns (scalar); the row operators over rows and columns that are
  // not multiples of the 8 x 8 block.
  const struct {
    int32_t rows, cols, offset;  // offset -1: the harness's own
  } cases[] = {{3, 12, 16}, {5, 12, 8}, {4, 10, -1}, {1, 1, -1}, {7, 13, -1}, {9, 17, 16}, {0, 4, -1}, {6, 0, -1}};
  KernelSet seen;
  for (const auto& k : cases) {
    for (sx_dru_op_t op : {SX_DRU_OP_CONCAT_F32, SX_DRU_OP_ADD_ROW_F32, SX_DRU_OP_MUL_ROW_F32, SX_DRU_OP_ADD_BIAS_I32}) {
      run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols, k.offset}), [&](Differential& d) {
        const size_t n = (size_t)k.rows * k.cols;
        const bool concat = op == SX_DRU_OP_CONCAT_F32, bias = op == SX_DRU_OP_ADD_BIAS_I32;
        const int out = bias ? d.i32(n) : d.at(k.offset).f32(concat ? 2 * n : n);
        const int a = bias ? d.i32(n) : d.at(k.offset).f32(n);
        const int b = bias ? d.i8(k.cols) : d.at(k.offset).f32(concat ? n : k.cols);
        auto record = [&](Side s) {
          return sx_dru_broadcast_params_t{d.buffer(s, out), d.buffer(s, a), d.buffer(s, b), k.rows, k.cols,
                                           d.offset(out),    d.offset(a),    d.offset(b)};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
        seen.add(kernels());
      });
    }
  }
  seen.expect({"taabe156", "taabe100", "taabe40", "taabe36", "taabe85"});
}

TEST_F(CudaOperators, Rows) {
  KernelSet seen;
  for (const auto& k : dru_test::kRowsCases) {
    for (sx_dru_op_t op : {SX_DRU_OP_SOFTMAX_I16, SX_DRU_OP_REVERSE_ROWS, SX_DRU_OP_ROW_SUM_F32}) {
      run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.cols}), [&](Differential& d) {
        dru_test::test_rows(d, op, k);
        seen.add(kernels());
      });
    }
  }
  seen.expect({"taabe27", "taabe24", "taabe235", "taabe122"});
}

TEST_F(CudaOperators, CopyAndZero) {
  for (int32_t n : {0, 1, 7, 1000}) {
    run_case("COPY and ZERO n " + std::to_string(n), [&](Differential& d) {
      const int dst = d.i8(n), src = d.i8(n), zero = d.i8(n);
      auto copy = [&](Side s) {
        return sx_dru_copy_params_t{d.buffer(s, dst), d.buffer(s, src), n, d.offset(dst), d.offset(src)};
      };
      auto clear = [&](Side s) { return sx_dru_zero_params_t{d.buffer(s, zero), n, d.offset(zero)}; };
      const auto copy_device = copy(kDevice), copy_ref = copy(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_COPY, &copy_device, &copy_ref), SX_STATUS_SUCCESS);
      const auto zero_device = clear(kDevice), zero_ref = clear(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_ZERO, &zero_device, &zero_ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
  EXPECT_TRUE(kernels().empty());  // stream-ordered copies and fills, no kernels
}

TEST_F(CudaOperators, Attention) {
  for (const auto& k : dru_test::kAttentionCases) {
    run_case("ATTENTION_F32 " + shape({k.length, k.heads, k.channels, k.window, k.mask_limit}), [&](Differential& d) {
      dru_test::test_attention(d, k);
      const std::vector<std::string> launched = kernels();
      if (k.length > 0 && k.channels / k.heads > 0) {
        EXPECT_EQ(launched, (std::vector<std::string>{"taabe191", "taabe72", "taabe17"}));
      }
    });
  }
}

TEST_F(CudaOperators, DepthwiseConv) {
  KernelSet seen;
  for (const auto& k : dru_test::kDepthwiseConvCases) {
    run_case("DEPTHWISE_CONV1D_I8 " + shape({k.rows, k.channels, k.taps}), [&](Differential& d) {
      dru_test::test_depthwise_conv(d, k);
      seen.add(kernels());
    });
  }
  seen.expect({"taabe93<1>", "taabe93<3>", "taabe93<5>", "taabe93<7>", "taabe93<9>", "taabe32"});
}

TEST_F(CudaOperators, Conv) {
  KernelSet seen;
  for (const auto& k : dru_test::kConvCases) {
    run_case("CONV1D_I8 " + shape({k.rows, k.out_channels, k.in_channels, k.taps, k.offset}), [&](Differential& d) {
      dru_test::test_conv(d, k);
      seen.add(kernels());
    });
  }
  seen.expect({"taabe247", "taabe97"});
}

TEST_F(CudaOperators, ConvTranspose) {
  for (const auto& k : dru_test::kConvTransposeCases) {
    run_case("DEPTHWISE_CONV_TRANSPOSE1D_I8 " + shape({k.kernel, k.stride, k.frames, k.channels}), [&](Differential& d) {
      dru_test::test_conv_transpose(d, k);
      EXPECT_EQ(kernels().size(), dru_test::conv_transpose_runs(k) ? 1u : 0u);
    });
  }
}

TEST_F(CudaOperators, Linear) {
  KernelSet seen;
  for (const auto& k : dru_test::kLinearCases) {
    for (sx_dru_op_t op : {SX_DRU_OP_LINEAR_I16, SX_DRU_OP_LINEAR_ADD_I16}) {
      run_case(std::string(sx_dru_op_names[op]) + " " + shape({k.rows, k.out_features, k.in_features, k.offset}),
               [&](Differential& d) {
                 dru_test::test_linear(d, op, k);
                 seen.add(kernels());
               });
    }
  }
  seen.expect({"taabe238", "taabe243", "taabe126", "taabe144"});
}

TEST_F(CudaOperators, RowNormalisations) {
  for (const auto& k : dru_test::kRowNormCases) {
    run_case("LAYER_NORM_F32 " + shape({k.rows, k.cols}), [&](Differential& d) { dru_test::test_layer_norm(d, k); });
    for (float fill : dru_test::kQuantizeFills) {
      run_case("QUANTIZE_ROWS_I16 " + shape({k.rows, k.cols}) + " fill " + std::to_string(fill),
               [&](Differential& d) { dru_test::test_quantize(d, k, fill); });
    }
  }
}

TEST_F(CudaOperators, NormalizeAndTranspose) {
  const struct {
    int32_t a, b, c;  // normalise: rows a, features b; transpose: batch a, rows b, cols c
  } cases[] = {{1, 1, 1}, {17, 33, 5}, {3, 16, 64}, {5, 7, 40}, {0, 4, 4}, {4, 0, 3}};
  for (const auto& k : cases) {
    run_case("NORMALIZE_I16 " + shape({k.a, k.b}), [&](Differential& d) {
      const size_t n = (size_t)k.a * k.b;
      const int out = d.i16(n), in = d.i16(n);
      const int shift = d.i16(k.b), scale = d.i16(k.b);
      auto record = [&](Side s) {
        return sx_dru_normalize_params_t{d.buffer(s, out), d.buffer(s, in), d.buffer(s, shift), d.buffer(s, scale),
                                         k.a,              k.b,             d.offset(out),      d.offset(in)};
      };
      // Shift and scale are read from their buffers' start: both records
      // point at views whose offsets the operator ignores.
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_NORMALIZE_I16, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
    run_case("TRANSPOSE_I8 " + shape({k.a, k.b, k.c}), [&](Differential& d) {
      const size_t n = (size_t)k.a * k.b * k.c;
      const int out = d.i8(n), in = d.i8(n);
      auto record = [&](Side s) {
        return sx_dru_transpose_params_t{d.buffer(s, out), d.buffer(s, in), k.a, k.b, k.c, d.offset(out), d.offset(in)};
      };
      const auto device = record(kDevice), ref = record(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_TRANSPOSE_I8, &device, &ref), SX_STATUS_SUCCESS);
      d.expect_equal();
    });
  }
}

}  // namespace
}  // namespace cuda_test
