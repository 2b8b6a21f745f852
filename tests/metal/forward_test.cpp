// The tiny acoustic model on the Metal device, its operators the Metal
// kernels on the stand-in (or the references where one declines): the
// CPU's durations, and PCM within the whole-network tolerance of the
// operator tests' shared header (attention and layer norm add up in
// another order than the CPU).
#include <stdlib.h>

#include <map>

#include "acoustic/fixture.h"
#include "dru/differential.h"
#include "metal_fixture.h"

namespace {

using metal_test::MetalTest;
using sx_acoustic_test::Context;
using sx_acoustic_test::Model;
using sx_acoustic_test::Result;
using sx_acoustic_test::synthesize;
using sx_acoustic_test::tiny;

const std::vector<int32_t> kIds = {0, 3, 5, 7, 2, 11, 4, 6, 1, 9, 8, 10};

Result run(const char* device) {
  Context context(device);
  Model model(context.get(), tiny());
  return synthesize(context.get(), model, kIds);
}

TEST_F(MetalTest, TinyModelMatchesTheCpuWithinTheNetworkTolerance) {
  SCOPED_TRACE("emulator seed " + std::to_string(sx_gpu_emulator::seed()));
  const Result cpu = run("cpu:1");
  ASSERT_EQ(cpu.status, SX_STATUS_SUCCESS);
  ASSERT_FALSE(cpu.pcm.empty());
  const Result metal = run("gpu");
  ASSERT_EQ(metal.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(metal.durations, cpu.durations);
  ASSERT_EQ(metal.pcm.size(), cpu.pcm.size());
  int worst = 0;
  for (size_t i = 0; i < metal.pcm.size(); ++i) worst = std::max(worst, abs(metal.pcm[i] - cpu.pcm[i]));
  EXPECT_LE(worst, dru_test::kNetworkPcmTolerance);
  RecordProperty("largest_pcm_difference", worst);
  // The network ran on kernels: the families of the forward pass show in
  // the dispatch log.
  std::map<std::string, int> dispatched;
  for (const auto& record : sx_standin::metal_log().dispatched) dispatched[record.function] += 1;
  for (const char* function : {"taabe26", "taabe157", "taabe203", "taabe264", "taabe229", "taabe237", "taabe158"}) {
    EXPECT_GT(dispatched[function], 0) << function;
  }
}

// A GPU failure found when the reference maps its first buffer (here for
// a transposed convolution the device declines: the kernel is not a
// multiple of the stride): the operator returns 7 with the device's 828
// alone, computes nothing, and the next operator runs.
TEST_F(MetalTest, ReferenceOperatorReportsAGpuFailureAndTheNextRuns) {
  Context context("gpu");
  sx_dru_context_t* c = context.get();
  sx_dru_buffer_t out = sx_dru_buffer_create(c, 12, 0), weights = sx_dru_buffer_create(c, 3, 0),
                  input = sx_dru_buffer_create(c, 2, 0), scratch = sx_dru_buffer_create(c, 4, 0);
  const int32_t sums[3] = {1, 2, 3};
  const int8_t w[3] = {2, 3, 4};
  const int16_t x = 10;
  ASSERT_EQ(sx_dru_buffer_write(c, out, sums, 0, 12), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_dru_buffer_write(c, weights, w, 0, 3), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_dru_buffer_write(c, input, &x, 0, 2), SX_STATUS_SUCCESS);
  const sx_dru_conv_transpose_params_t params = {.out = out, .weights = weights, .input = input, .frames = 1,
                                                 .channels = 1, .kernel = 3, .stride = 2, .out_offset = 0,
                                                 .weights_offset = 0, .input_offset = 0};

  // Work encoded before the failure: a command buffer that will fail.
  sx_standin::metal_config().failing_executions = 1;
  const sx_dru_elementwise_params_t doubling = {.out = scratch, .a = scratch, .b = scratch, .count = 1,
                                                .out_offset = 0, .a_offset = 0, .b_offset = 0};
  ASSERT_EQ(sx_dru_run_op(c, SX_DRU_OP_ADD_F32, &doubling), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_dru_run_op(c, SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &params), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_test::take_error_messages(),
            std::vector<std::string>{sx_test::message(828, "Failed to execute gpu kernel.")});

  EXPECT_EQ(sx_dru_run_op(c, SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &params), SX_STATUS_SUCCESS);
  int32_t result[3];
  ASSERT_EQ(sx_dru_buffer_read(c, out, result, 0, 12), SX_STATUS_SUCCESS);
  EXPECT_EQ(result[0], 21);
  EXPECT_EQ(result[1], 32);
  EXPECT_EQ(result[2], 43);
  for (sx_dru_buffer_t b : {out, weights, input, scratch}) sx_dru_buffer_release(c, b);
}

}  // namespace
