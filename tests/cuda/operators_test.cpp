// The CUDA operators against the reference operators: the GPU testers of
// dru/gpu_operator_testers.h (one per parameter record kind) on a "gpu"
// context (the stand-in device, kernels on the GPU-thread emulator); the
// launch log shows which kernels ran.
#include "cuda_test_support.h"
#include "gpu_emulator/device_maths.h"
#include "dru/gpu_operator_testers.h"
#include "dru/dru.h"

namespace cuda_test {
namespace {

using dru_test::Differential;

// The fixture is itself the runner handed to the shared testers: they run each case through
// run_case, which supplies a seeded Differential on the "gpu" context, and learn from launched()
// which kernels it reached.
class CudaOperators : public StandinTest, public dru_test::OperatorRunner {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context_), SX_STATUS_SUCCESS);
    // Moves seen_ past that launch, which would otherwise be counted with the first case's
    // kernels.
    launched();  // the device's own compatibility launch
  }
  void TearDown() override {
    sx_dru_context_release(context_);
    // Checked after the release, so that messages left by closing the context count too.
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
    StandinTest::TearDown();
  }

  void run_case(const std::string& what, const std::function<void(Differential&)>& body) override {
    // Cases take consecutive seeds, starting afresh in each test because every test has a new
    // fixture object. Adding or moving a case therefore changes the seeds of those after it.
    const uint32_t seed = next_seed_++;
    SCOPED_TRACE(what + ", seed " + std::to_string(seed) + ", emulator seed " +
                 std::to_string(sx_gpu_emulator::seed()));
    Differential d(context_, seed);
    body(d);
  }

  std::vector<std::string> launched() override {
    std::vector<std::string> names;
    const auto all = sx_cuda_standin::launches();
    // Each call reports only launches since the previous one: with 5 entries logged and seen_ at 3
    // it returns entries 3 and 4. Calling it twice in a row gives an empty second list.
    for (size_t i = seen_; i < all.size(); ++i) names.push_back(all[i].kernel);
    seen_ = all.size();
    return names;
  }

  int exp_bound_ulps() const override { return sx_gpu_emulator::kCudaExpUlps; }

  sx_dru_context_t* context_ = nullptr;

 private:
  uint32_t next_seed_ = 20261214;
  size_t seen_ = 0;
};

TEST_F(CudaOperators, Elementwise) {
  dru_test::test_elementwise(*this, {"taabe236", "taabe147", "taabe99", "taabe5", "taabe37"});
}
TEST_F(CudaOperators, RecurrentCell) { dru_test::test_recurrent_cell(*this); }
TEST_F(CudaOperators, UnaryAndScalar) { dru_test::test_unary_and_scalar(*this); }
TEST_F(CudaOperators, Broadcast) {
  dru_test::test_broadcast(*this, {"taabe156", "taabe100", "taabe40", "taabe36", "taabe85"});
}
TEST_F(CudaOperators, Rows) { dru_test::test_rows(*this, {"taabe27", "taabe24", "taabe235", "taabe122"}); }
TEST_F(CudaOperators, CopyAndZero) { dru_test::test_copy_and_zero(*this); }
TEST_F(CudaOperators, Attention) { dru_test::test_attention(*this, {"taabe191", "taabe72", "taabe17"}); }
TEST_F(CudaOperators, DepthwiseConv) {
  // Template instances appear in the launch log in this readable form, whereas the PTX test looks
  // for their mangled names.
  dru_test::test_depthwise_conv(*this,
                                {"taabe93<1>", "taabe93<3>", "taabe93<5>", "taabe93<7>", "taabe93<9>", "taabe32"});
}
TEST_F(CudaOperators, Conv) { dru_test::test_conv(*this, {"taabe247", "taabe97"}); }
TEST_F(CudaOperators, ConvTranspose) { dru_test::test_conv_transpose(*this); }
TEST_F(CudaOperators, Linear) { dru_test::test_linear(*this, {"taabe238", "taabe243", "taabe126", "taabe144"}); }
TEST_F(CudaOperators, RowNormalisations) { dru_test::test_row_normalisations(*this); }
TEST_F(CudaOperators, NormalizeAndTranspose) { dru_test::test_normalize_and_transpose(*this); }

}  // namespace
}  // namespace cuda_test
