// The tiny acoustic model on the Metal device with no Metal operators: every
// operator falls back to its reference over mapped shared buffers, and the
// result is exactly that of the CPU.
#include "acoustic/fixture.h"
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

TEST_F(MetalTest, TinyModelMatchesTheCpuThroughTheReferences) {
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    ASSERT_EQ(sx_dru_op_descriptors[op].device[SX_DRU_DEVICE_METAL], nullptr);
  }
  const Result cpu = run("cpu:1");
  ASSERT_EQ(cpu.status, SX_STATUS_SUCCESS);
  ASSERT_FALSE(cpu.pcm.empty());
  const Result metal = run("gpu");
  ASSERT_EQ(metal.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(metal.durations, cpu.durations);
  EXPECT_EQ(metal.pcm, cpu.pcm);
}

// A GPU failure found when the reference maps its first buffer: the
// operator returns 7 with the device's 828 alone, computes nothing, and the
// next operator runs.
TEST_F(MetalTest, ReferenceOperatorReportsAGpuFailureAndTheNextRuns) {
  metal_test::register_test_kernels();
  Context context("gpu");
  sx_dru_context_t* c = context.get();
  auto* device = static_cast<sx_dru_metal_device_t*>(c->device);
  metal_test::use_library(device, metal_test::test_function_names());
  sx_dru_metal_pipeline_t* add = nullptr;
  ASSERT_EQ(sx_dru_metal_pipeline_create(device, "sx_test_add", &add), SX_STATUS_SUCCESS);
  sx_dru_buffer_t buffers[3];
  const float values[2] = {1, 2};
  for (sx_dru_buffer_t& b : buffers) {
    b = sx_dru_buffer_create(c, 8, 0);
    ASSERT_EQ(sx_dru_buffer_write(c, b, values, 0, 8), SX_STATUS_SUCCESS);
  }
  const sx_dru_elementwise_params_t params = {
      .out = buffers[0], .a = buffers[1], .b = buffers[2], .count = 2, .out_offset = 0, .a_offset = 0, .b_offset = 0};

  sx_standin::metal_config().failing_executions = 1;
  const float one = 1.0f;
  sx_dru_metal_begin_compute(device, add);
  sx_dru_metal_set_bytes(device, &one, 4, 0);
  sx_dru_metal_set_buffer(device, buffers[1], 0, 1);
  ASSERT_EQ(sx_dru_metal_dispatch_threads(device, add, 2, 1, 1), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_dru_run_op(c, SX_DRU_OP_ADD_F32, &params), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_test::take_error_messages(),
            std::vector<std::string>{sx_test::message(828, "Failed to execute gpu kernel.")});

  EXPECT_EQ(sx_dru_run_op(c, SX_DRU_OP_ADD_F32, &params), SX_STATUS_SUCCESS);
  float out[2];
  ASSERT_EQ(sx_dru_buffer_read(c, buffers[0], out, 0, 8), SX_STATUS_SUCCESS);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 4.0f);
  for (sx_dru_buffer_t b : buffers) sx_dru_buffer_release(c, b);
  sx_dru_metal_pipeline_destroy(device, add);
}

}  // namespace
