// A compute context of kind 1 on the stand-in runtime: opening "gpu[:N]",
// driving it from another thread, and the reference path over mapped
// mirrors.
#include <string.h>

#include <thread>

#include "cuda_test_support.h"
#include "dru/dru.h"

namespace cuda_test {
namespace {

using GpuContext = StandinTest;

TEST_F(GpuContext, OpeningReportsTheDeviceFailureAndTheRuntimeSteps) {
  const struct {
    const char* device;
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"gpu", SX_STATUS_SUCCESS, {}},
      {"gpu:1", SX_STATUS_SUCCESS, {}},
      {"gpu:2", SX_STATUS_INVALID_ARGUMENT,
       {message(821, "GPU device index `2` is out of range. Found `2` available GPU devices."), kStep, kStep}},
      {"gpu:-1", SX_STATUS_RUNTIME_ERROR, {kCommunicate, kStep, kStep}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    sx_cuda_standin::reset(devices(2));
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open(c.device, nullptr, &context), c.status);
    EXPECT_EQ(take_error_messages(), c.messages);
    if (context != nullptr) {
      EXPECT_EQ(context->kind, (sx_dru_device_kind_t)SX_DRU_DEVICE_CUDA);
      sx_dru_context_release(context);
    }
    EXPECT_EQ(sx_cuda_standin::live_objects(), 0);
  }
}

// out = a + b through the dispatch: the CUDA kernel, or the reference on
// mapped mirrors when the context forces the references.
sx_status_t add(sx_dru_context_t* context, sx_dru_buffer_t out, sx_dru_buffer_t a, sx_dru_buffer_t b,
                int32_t count) {
  const sx_dru_elementwise_params_t params = {
      /* .out = */ out, /* .a = */ a, /* .b = */ b, /* .count = */ count,
      /* .out_offset = */ 0, /* .a_offset = */ 0, /* .b_offset = */ 0,
  };
  return sx_dru_run_op(context, SX_DRU_OP_ADD_F32, &params);
}

TEST_F(GpuContext, AnotherThreadDrivesTheContextOnItsDevice) {
  sx_cuda_standin::reset(devices(2));
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  const size_t opened = sx_cuda_standin::calls().size();
  float result[4] = {};
  std::thread worker([&] {
    const float a_values[4] = {1, 2, 3, 4};
    const float b_values[4] = {10, 20, 30, 40};
    sx_dru_buffer_t a = sx_dru_buffer_create(context, 16, 0);
    sx_dru_buffer_t b = sx_dru_buffer_create(context, 16, 0);
    sx_dru_buffer_t out = sx_dru_buffer_create(context, 16, 0);
    ASSERT_TRUE(a != nullptr && b != nullptr && out != nullptr);
    EXPECT_EQ(sx_dru_buffer_write(context, a, a_values, 0, 16), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_dru_buffer_write(context, b, b_values, 0, 16), SX_STATUS_SUCCESS);
    EXPECT_EQ(add(context, out, a, b, 4), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_dru_buffer_read(context, out, result, 0, 16), SX_STATUS_SUCCESS);
    sx_dru_buffer_release(context, a);
    sx_dru_buffer_release(context, b);
    sx_dru_buffer_release(context, out);
    sx_dru_context_release(context);
  });
  worker.join();
  EXPECT_EQ(result[0], 11.0f);
  EXPECT_EQ(result[3], 44.0f);
  // Every call of the worker went to device 1, where the buffers live.
  const auto calls = sx_cuda_standin::calls();
  ASSERT_GT(calls.size(), opened);
  for (size_t i = opened; i < calls.size(); ++i) {
    if (calls[i].call == Call::kSetDevice) continue;
    EXPECT_EQ(calls[i].device, 1) << sx_cuda_standin::call_name(calls[i].call) << " (call " << i << ")";
  }
}

TEST_F(GpuContext, AFailingMapInTheReferencePathWritesNothingBack) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_SUCCESS);
  context->flags |= SX_DRU_CONTEXT_FORCE_REFERENCE;
  sx_dru_buffer_t out = sx_dru_buffer_create(context, 16, 0);
  sx_dru_buffer_t a = sx_dru_buffer_create(context, 16, 0);
  sx_dru_buffer_t b = sx_dru_buffer_create(context, 16, 0);
  const float zeros[4] = {};
  for (sx_dru_buffer_t buffer : {out, a, b}) ASSERT_EQ(sx_dru_buffer_write(context, buffer, zeros, 0, 16), 0);

  // The reference maps out, a, b in that order, each with a read. A failed
  // copy for `a` (the device's own 827), then a failed mirror for `b`
  // (silent on the device: the runtime's 800).
  const struct {
    const char* name;
    int copy;               // the nth copy fails; 0: none
    int host_allocation;    // the nth host allocation fails; 0: none
    std::vector<std::string> messages;
  } cases[] = {
      {"copy of a", 2, 0, {message(827, "Failed to copy memory from device.")}},
      {"mirror of b", 0, 3, {message(800, "Sorvantix Error.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = sx_cuda_standin::calls().size();
    if (c.copy != 0) sx_cuda_standin::fail(Call::kMemcpy, c.copy, cudaErrorLaunchFailure);
    sx_cuda_standin::fail_host_allocation(c.host_allocation);
    EXPECT_EQ(add(context, out, a, b, 4), SX_STATUS_RUNTIME_ERROR);
    sx_cuda_standin::fail_host_allocation(0);
    EXPECT_EQ(take_error_messages(), c.messages);
    for (sx_dru_buffer_t buffer : {out, a, b}) {
      EXPECT_EQ(reinterpret_cast<sx_dru_cuda_buffer_t*>(buffer)->map_count, 0);
      EXPECT_EQ(reinterpret_cast<sx_dru_cuda_buffer_t*>(buffer)->mirror, nullptr);
    }
    // Only the maps' reads copied: the output was not written back.
    const auto calls = sx_cuda_standin::calls();
    int copies = 0;
    for (size_t i = before; i < calls.size(); ++i) copies += calls[i].call == Call::kMemcpy;
    EXPECT_EQ(copies, c.copy != 0 ? c.copy : c.host_allocation - 1);
  }
  for (sx_dru_buffer_t buffer : {out, a, b}) sx_dru_buffer_release(context, buffer);
  sx_dru_context_release(context);
}

}  // namespace
}  // namespace cuda_test
