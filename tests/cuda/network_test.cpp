// The tiny acoustic model on the emulated CUDA device, every operator a
// CUDA kernel (or the reference where one declines): the durations of the
// CPU references, and PCM within the whole-network tolerance of the
// operator tests' shared header.
#include <stdlib.h>

#include <map>

#include "acoustic/fixture.h"
#include "cuda_test_support.h"
#include "dru/differential.h"

namespace cuda_test {
namespace {

using sx_acoustic_test::Context;
using sx_acoustic_test::Model;
using sx_acoustic_test::Result;
using sx_acoustic_test::synthesize;
using sx_acoustic_test::tiny;

const std::vector<int32_t> kIds = {0, 3, 5, 7, 2, 11, 4, 6, 1, 9, 8, 10};

Result run(const char* device, uint32_t flags) {
  Context context(device);
  context.get()->flags |= flags;
  Model model(context.get(), tiny());
  return synthesize(context.get(), model, kIds);
}

using CudaNetwork = StandinTest;

TEST_F(CudaNetwork, TinyModelMatchesTheReferenceWithinTheNetworkTolerance) {
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    ASSERT_NE(sx_dru_op_descriptors[op].device[SX_DRU_DEVICE_CUDA], nullptr) << sx_dru_op_names[op];
  }
  SCOPED_TRACE("emulator seed " + std::to_string(sx_gpu_emulator::seed()));
  const Result reference = run("cpu:1", SX_DRU_CONTEXT_FORCE_REFERENCE);
  ASSERT_EQ(reference.status, SX_STATUS_SUCCESS);
  ASSERT_FALSE(reference.pcm.empty());
  const Result gpu = run("gpu", 0);
  ASSERT_EQ(gpu.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(gpu.durations, reference.durations);
  ASSERT_EQ(gpu.pcm.size(), reference.pcm.size());
  int worst = 0;
  for (size_t i = 0; i < gpu.pcm.size(); ++i) worst = std::max(worst, abs(gpu.pcm[i] - reference.pcm[i]));
  EXPECT_LE(worst, dru_test::kNetworkPcmTolerance);
  RecordProperty("largest_pcm_difference", worst);
  // The network ran on kernels: every kernel family the forward pass uses
  // shows in the launch log.
  std::map<std::string, int> launched;
  for (const auto& launch : sx_cuda_standin::launches()) launched[launch.kernel] += 1;
  EXPECT_GT(launched.size(), 10u) << testing::PrintToString(launched);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cuda_test
